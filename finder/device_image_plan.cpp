// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image_plan.h"

#include <algorithm>

#include "finder/plan_records.h"

namespace toolbox::finder {

static_assert(ImageSize == FinderImageBytes);
static_assert(FinderRecordSize == DeviceRecordBytes);

namespace {

// What a finder record holds at each byte.
RecordRules finderRecordRules()
{
    RecordRules rules{};
    rules[1] = RecordByteRule::PositionHighByte;
    rules[2] = RecordByteRule::EastOrWest;
    for (std::size_t b = 3; b < 3 + PlanNameLength; ++b)
        rules[b] = RecordByteRule::NameCharacter;
    rules[23] = RecordByteRule::Always0x00;
    rules[24] = RecordByteRule::Always0x00;
    rules[26] = RecordByteRule::FrequencyHighByte;
    rules[27] = RecordByteRule::HorizontalOrVertical;
    return rules;
}

// The record's values, low byte first, into the entry's fields, high byte
// first: what savePlanRecords writes, read backwards.
PlanEntry entryOfRecord(std::span<const std::uint8_t> record)
{
    PlanEntry entry{};
    entry[FinderField::Longitude] = record[1];
    entry[FinderField::Longitude + 1] = record[0];
    entry[FinderField::Hemisphere] = record[2];
    std::copy(record.begin() + 3, record.begin() + 3 + PlanNameLength, entry.begin() + FinderField::Name);
    entry[FinderField::Frequency] = record[23];
    entry[FinderField::Frequency + 1] = record[24];
    entry[FinderField::Frequency + 2] = record[26];
    entry[FinderField::Frequency + 3] = record[25];
    entry[FinderField::Polarisation] = record[27];
    entry[FinderField::SymbolRate] = record[29];
    entry[FinderField::SymbolRate + 1] = record[28];
    entry[FinderField::Lo] = record[31];
    entry[FinderField::Lo + 1] = record[30];
    return entry;
}

const RecordRules FinderRecordRules = finderRecordRules();

}  // namespace

FinderImagePlan finderPlanOfImage(std::span<const std::uint8_t> bytes, DeviceImageKind kind,
                                  const std::filesystem::path& file)
{
    FinderImagePlan result;
    // The device image's plan area holds records 0..225 whole.
    const auto records = kind == DeviceImageKind::FinderImage
                             ? bytes.subspan(PlanAreaOffset, FinderEntries * FinderRecordSize)
                             : bytes;
    const int slots = static_cast<int>(records.size() / FinderRecordSize);
    int count = 0;
    while (count < slots) {
        const auto record = records.subspan(static_cast<std::size_t>(count) * FinderRecordSize, FinderRecordSize);
        if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }))
            break;
        ++count;
    }
    if (count > FinderEntries) {
        result.problem = deviceImageProblem(ProblemKind::DeviceImageTooManyChannels, file, kind);
        result.problem->count = count;
        result.problem->limit = FinderEntries;
        return result;
    }
    for (int slot = 0; slot < count; ++slot) {
        const auto record = records.subspan(static_cast<std::size_t>(slot) * FinderRecordSize, FinderRecordSize);
        if (const auto fault = firstRecordFault(record, FinderRecordRules, slot + 1)) {
            result.plan->entryCount = 0;
            result.problem = notARecord(file, *fault);
            return result;
        }
        result.plan->table[static_cast<std::size_t>(slot)] = entryOfRecord(record);
        result.plan->entryCount = slot + 1;
    }
    return result;
}

FinderImagePlan readFinderImagePlan(const std::filesystem::path& path)
{
    const DeviceImageFile file = readDeviceImageFile(path, std::nullopt);
    FinderImagePlan result;
    if (file.problem) {
        result.problem = file.problem;
        return result;
    }
    if (isMeterKind(file.kind)) {
        result.problem = deviceImageProblem(ProblemKind::DeviceImageOfOtherTool, path, file.kind);
        return result;
    }
    return finderPlanOfImage(file.bytes, file.kind, path);
}

}  // namespace toolbox::finder
