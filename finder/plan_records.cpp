// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_records.h"

#include <algorithm>
#include <vector>

#include "plan/file_in_place.h"
#include "plan/file_replacement.h"
#include "plan/input_file.h"
#include "plan/intermediate_frequency.h"

namespace toolbox::finder {

namespace {

// A problem met while the device image is built says so first.
Problem buildingDeviceImage(Problem problem)
{
    problem.stage = ProblemStage::BuildingDeviceImage;
    return problem;
}

// The frequency as the fields hold it: fields 26..27 less fields 24..25. After
// an import fields 24..25 are 0.
int storedFrequency(const PlanEntry& entry)
{
    const int whole = static_cast<int>(highFirst(entry, FinderField::Frequency + 2));
    return whole - static_cast<int>(highFirst(entry, FinderField::Frequency));
}

// The record holds every 16-bit value low byte first, and the frequency as
// it is stored: bytes 23..24 zero, then its low and high byte.
void appendRecord(const PlanEntry& entry, std::vector<std::uint8_t>& records)
{
    const int frequency = storedFrequency(entry);
    records.push_back(entry[FinderField::Longitude + 1]);
    records.push_back(entry[FinderField::Longitude]);
    records.push_back(entry[FinderField::Hemisphere]);
    const auto name = entry.begin() + FinderField::Name;
    records.insert(records.end(), name, name + PlanNameLength);
    records.push_back(0);
    records.push_back(0);
    records.push_back(static_cast<std::uint8_t>(frequency % 256));
    records.push_back(static_cast<std::uint8_t>(frequency / 256));
    records.push_back(entry[FinderField::Polarisation]);
    records.push_back(entry[FinderField::SymbolRate + 1]);
    records.push_back(entry[FinderField::SymbolRate]);
    records.push_back(entry[FinderField::Lo + 1]);
    records.push_back(entry[FinderField::Lo]);
}

}  // namespace

std::optional<Problem> recordFrequencyFault(const PlanEntry& entry, std::size_t index)
{
    const int frequency = storedFrequency(entry);
    if (frequency >= 0 && frequency <= FinderMaximumFrequency)
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::RecordFrequencyTooHigh);
    // Named by its workbook row, where the user can mend it: entry i is row i + 2.
    problem.row = static_cast<int>(index) + 2;
    problem.count = frequency;
    problem.limit = FinderMaximumFrequency;
    return problem;
}

std::vector<Problem> planQuestions(const FinderPlan& plan)
{
    std::vector<Problem> questions;
    const auto entries = plan.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A frequency the record refuses is refused, not asked about.
        if (recordFrequencyFault(entries[i], i))
            continue;
        const unsigned frequency = storedFrequency(entries[i]);
        if (auto question = intermediateFrequencyQuestion(frequency, highFirst(entries[i], FinderField::Lo))) {
            question->kind = ProblemKind::FinderFrequencyQuestioned;
            question->row = static_cast<int>(i) + 2;
            questions.push_back(std::move(*question));
        }
    }
    return questions;
}

Result<std::vector<std::uint8_t>> planRecordBytes(const FinderPlan& plan)
{
    const auto entries = plan.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto fault = recordFrequencyFault(entries[i], i))
            return *std::move(fault);
    }
    std::vector<std::uint8_t> records;
    records.reserve(entries.size() * FinderRecordSize);
    for (const PlanEntry& entry : entries)
        appendRecord(entry, records);
    return records;
}

Result<> writeRecordFile(std::span<const std::uint8_t> records, const std::filesystem::path& planBin)
{
    // Replaced whole: records an earlier, longer plan left beyond these would
    // reach the finder as channels the user deleted.
    return replaceFile(planBin, records);
}

Result<> savePlanRecords(const FinderPlan& plan, const std::filesystem::path& planBin)
{
    const auto records = planRecordBytes(plan);
    if (!records)
        return records.problem();
    return writeRecordFile(*records, planBin);
}

Result<> patchDeviceImage(std::span<const std::uint8_t> records, const std::filesystem::path& deviceImage,
                          Image& image)
{
    // Read whole once: the bytes beyond the image are the file's too. A
    // missing image file is never created, and a short one would be
    // downloaded with zeros in place of the device's own bytes.
    Result<std::vector<std::uint8_t>> file = readInputFile(deviceImage, MaxInPlaceFileBytes, FileRole::DataFileInPlace);
    if (!file) {
        Problem problem = file.problem();
        if (problem.kind == ProblemKind::FileMissing)
            problem.kind = ProblemKind::NeededFileMissing;
        else if (problem.kind == ProblemKind::FileTooLarge)
            problem.kind = ProblemKind::EarlierFileUnreadable;
        return buildingDeviceImage(std::move(problem));
    }
    std::vector<std::uint8_t>& content = *file;
    if (content.size() < static_cast<std::size_t>(ImageSize)) {
        Problem tooShort = problemOf(ProblemKind::FileTooShort, deviceImage);
        tooShort.count = static_cast<long long>(content.size());
        tooShort.limit = ImageSize;
        return buildingDeviceImage(std::move(tooShort));
    }

    // The plan area and the 0 after it. The area always takes 7233 bytes;
    // where the records are fewer, the rest of the area is zeros.
    const auto area = content.begin() + PlanAreaOffset;
    std::fill(area, area + PlanAreaLength + 1, 0);
    std::copy_n(records.begin(), std::min<std::size_t>(records.size(), PlanAreaLength), area);

    if (Result<> written = replaceFile(deviceImage, content); !written)
        return buildingDeviceImage(written.problem());
    std::copy_n(content.begin(), ImageSize, image.begin());
    return done();
}

}  // namespace toolbox::finder
