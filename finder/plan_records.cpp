// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_records.h"

#include <algorithm>
#include <vector>

#include "plan/file_in_place.h"
#include "plan/file_replacement.h"
#include "plan/file_start.h"
#include "plan/intermediate_frequency.h"

namespace toolbox::finder {

namespace {

// The frequency as the fields hold it: fields 26..27 less fields 24..25. After
// an import fields 24..25 are 0; after a save too, so saving again changes nothing.
int storedFrequency(const PlanEntry& entry)
{
    const int whole = static_cast<int>(highFirst(entry, FinderField::Frequency + 2));
    return whole - static_cast<int>(highFirst(entry, FinderField::Frequency));
}

// The record holds every 16-bit value low byte first.
void appendRecord(const PlanEntry& entry, std::vector<std::uint8_t>& records)
{
    records.push_back(entry[FinderField::Longitude + 1]);
    records.push_back(entry[FinderField::Longitude]);
    records.push_back(entry[FinderField::Hemisphere]);
    const auto name = entry.begin() + FinderField::Name;
    records.insert(records.end(), name, name + PlanNameLength);
    records.push_back(entry[FinderField::Frequency]);
    records.push_back(entry[FinderField::Frequency + 1]);
    records.push_back(entry[FinderField::Frequency + 3]);
    records.push_back(entry[FinderField::Frequency + 2]);
    records.push_back(entry[FinderField::Polarisation]);
    records.push_back(entry[FinderField::SymbolRate + 1]);
    records.push_back(entry[FinderField::SymbolRate]);
    records.push_back(entry[FinderField::Lo + 1]);
    records.push_back(entry[FinderField::Lo]);
}

}  // namespace

std::optional<std::string> recordFrequencyFault(const PlanEntry& entry, std::size_t index)
{
    const int frequency = storedFrequency(entry);
    if (frequency >= 0 && frequency <= FinderMaximumFrequency)
        return std::nullopt;
    // Named by its workbook row, where the user can mend it: entry i is row i + 2.
    return "Row " + std::to_string(index + 2) + ": frequency " + std::to_string(frequency) +
           " cannot be stored; the finder takes at most " + std::to_string(FinderMaximumFrequency);
}

std::vector<PlanQuestion> planQuestions(const FinderPlan& plan)
{
    std::vector<PlanQuestion> questions;
    const auto entries = plan.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A frequency the record refuses is refused, not asked about.
        if (recordFrequencyFault(entries[i], i))
            continue;
        const unsigned frequency = storedFrequency(entries[i]);
        const auto question = intermediateFrequencyQuestion(frequency, highFirst(entries[i], FinderField::Lo));
        if (question)
            questions.push_back({static_cast<int>(i) + 2, frequency, "frequency " + *question});
    }
    return questions;
}

std::vector<std::string> planQuestionLines(const FinderPlan& plan)
{
    std::vector<std::string> lines;
    for (const PlanQuestion& question : planQuestions(plan))
        lines.push_back(question.line());
    return lines;
}

std::optional<std::string> savePlanRecords(FinderPlan& plan, const std::filesystem::path& planBin)
{
    const auto entries = plan.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto fault = recordFrequencyFault(entries[i], i))
            return fault;
    }
    std::vector<std::uint8_t> records;
    records.reserve(entries.size() * FinderRecordSize);
    for (PlanEntry& entry : entries) {
        const int frequency = storedFrequency(entry);
        entry[FinderField::Frequency] = 0;
        entry[FinderField::Frequency + 1] = 0;
        entry[FinderField::Frequency + 2] = static_cast<std::uint8_t>(frequency / 256);
        entry[FinderField::Frequency + 3] = static_cast<std::uint8_t>(frequency % 256);
        appendRecord(entry, records);
    }
    // Replaced whole: records an earlier, longer plan left beyond these would
    // reach the finder as channels the user deleted.
    if (const auto failure = replaceFile(planBin, records))
        return describe(*failure);
    return std::nullopt;
}

std::optional<std::string> patchDeviceImage(const std::filesystem::path& planBin,
                                            const std::filesystem::path& deviceImage, Image& image)
{
    const std::string cannot = "Cannot build the device image: ";
    // Writing in place would create a missing image file, and a short one
    // would be downloaded with zeros in place of the device's own bytes.
    const FileStart imageFile = readFileStart(deviceImage, ImageSize);
    if (imageFile.status != FileStartStatus::Read)
        return cannot + imageFile.problem;

    // The plan area and the 0 after it. The area always takes 7233 bytes; where
    // the record file is shorter or missing, the rest of the area is zeros.
    std::vector<std::uint8_t> area(PlanAreaLength + 1, 0);
    const FileStart records = readFileStart(planBin, PlanAreaLength);
    if (records.status == FileStartStatus::Unreadable)
        return cannot + records.problem;
    std::copy(records.bytes.begin(), records.bytes.end(), area.begin());

    if (const auto problem = writeInPlace(deviceImage, area, PlanAreaOffset))
        return cannot + *problem;
    std::copy(imageFile.bytes.begin(), imageFile.bytes.end(), image.begin());
    std::copy(area.begin(), area.end(), image.begin() + PlanAreaOffset);
    return std::nullopt;
}

}  // namespace toolbox::finder
