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

void appendLowFirst(unsigned value, std::vector<std::uint8_t>& records)
{
    records.push_back(static_cast<std::uint8_t>(value & 0xFF));
    records.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The record holds every 16-bit value low byte first, and the frequency in
// bytes 25..26 after two zero bytes.
void appendRecord(const StoredChannel& channel, std::vector<std::uint8_t>& records)
{
    appendLowFirst(channel.position, records);
    records.push_back(channel.hemisphere);
    records.insert(records.end(), channel.name.begin(), channel.name.end());
    records.push_back(0);
    records.push_back(0);
    appendLowFirst(channel.frequency, records);
    records.push_back(channel.polarisation);
    appendLowFirst(channel.symbolRate, records);
    appendLowFirst(channel.lo, records);
}

}  // namespace

std::optional<Problem> recordFrequencyFault(const StoredChannel& channel, std::size_t index)
{
    if (channel.frequency <= FinderMaximumFrequency)
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::RecordFrequencyTooHigh);
    // Named by its workbook row, where the user can mend it: entry i is row i + 2.
    problem.row = static_cast<int>(index) + 2;
    problem.count = channel.frequency;
    problem.limit = FinderMaximumFrequency;
    return problem;
}

std::vector<Problem> planQuestions(const FinderPlan& plan)
{
    std::vector<Problem> questions;
    const auto& channels = plan.channels;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // A frequency the record refuses is refused, not asked about.
        if (recordFrequencyFault(channels[i], i))
            continue;
        if (auto question = intermediateFrequencyQuestion(channels[i].frequency, channels[i].lo)) {
            question->kind = ProblemKind::FinderFrequencyQuestioned;
            question->row = static_cast<int>(i) + 2;
            questions.push_back(std::move(*question));
        }
    }
    return questions;
}

Result<std::vector<std::uint8_t>> planRecordBytes(const FinderPlan& plan)
{
    const auto& channels = plan.channels;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (auto fault = recordFrequencyFault(channels[i], i))
            return *std::move(fault);
    }
    std::vector<std::uint8_t> records;
    records.reserve(channels.size() * FinderRecordSize);
    for (const StoredChannel& channel : channels)
        appendRecord(channel, records);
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
