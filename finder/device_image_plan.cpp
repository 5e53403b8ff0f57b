// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image_plan.h"

#include <algorithm>

#include "finder/plan_records.h"

namespace toolbox::finder {

// Ties the sizes this file and the record writer use (ImageSize, FinderRecordSize) to
// FinderImageBytes and DeviceRecordBytes, so a mismatch stops the build instead of records being
// cut at the wrong byte.
static_assert(ImageSize == FinderImageBytes);
static_assert(FinderRecordSize == DeviceRecordBytes);

namespace {

// What a finder record holds at each byte.
RecordRules finderRecordRules()
{
    // Positions not set below keep the rule a default-constructed RecordRules gives them.
    RecordRules rules{};
    rules[1] = RecordByteRule::PositionHighByte;
    rules[2] = RecordByteRule::EastOrWest;
    // The frequency sits at 25..26 after the zero bytes 23..24, so the name fills bytes 3..22,
    // which is ChannelNameLength = 20 characters.
    for (std::size_t b = 3; b < 3 + ChannelNameLength; ++b)
        rules[b] = RecordByteRule::NameCharacter;
    rules[23] = RecordByteRule::Always0x00;
    rules[24] = RecordByteRule::Always0x00;
    rules[26] = RecordByteRule::FrequencyHighByte;
    rules[27] = RecordByteRule::HorizontalOrVertical;
    return rules;
}

// The 16-bit value at `at`, low byte first as the record holds it.
unsigned lowFirst(std::span<const std::uint8_t> record, std::size_t at)
{
    // Example: bytes 0x2C, 0x01 give 0x2C + 256 × 1 = 300; byte at + 1 must lie inside the record,
    // and the highest use reads bytes 30 and 31.
    return record[at] + 256u * record[at + 1];
}

// A checked record's values, 16 bits low byte first: what savePlanRecords
// writes, read backwards (bytes 23..24 are always 0).
StoredChannel channelOfRecord(std::span<const std::uint8_t> record)
{
    // Undoes appendRecord in plan_records.cpp field by field; the two zero bytes are not kept,
    // since the rules have already checked them.
    StoredChannel channel;
    channel.position = lowFirst(record, 0);
    channel.hemisphere = record[2];
    std::copy_n(record.begin() + 3, ChannelNameLength, channel.name.begin());
    channel.frequency = lowFirst(record, 25);
    channel.polarisation = record[27];
    channel.symbolRate = lowFirst(record, 28);
    channel.lo = lowFirst(record, 30);
    return channel;
}

// Built once at static initialisation and shared by every call of firstRecordFault below.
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
    // Only whole records count: a Plan.bin of 3.5 records gives 3 slots. For the device image the
    // area was cut to FinderEntries records above, so slots is 226 there.
    const int slots = static_cast<int>(records.size() / FinderRecordSize);
    int count = 0;
    // The first all-zero record ends the plan even when non-zero records follow it; a zero first
    // record gives an empty plan and no problem.
    while (count < slots) {
        const auto record = records.subspan(static_cast<std::size_t>(count) * FinderRecordSize, FinderRecordSize);
        if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }))
            break;
        ++count;
    }
    // Only a Plan.bin can get past 226 here, since the image's slots stop at FinderEntries.
    if (count > FinderEntries) {
        result.problem = deviceImageProblem(ProblemKind::DeviceImageTooManyChannels, file, kind);
        result.problem->count = count;
        result.problem->limit = FinderEntries;
        return result;
    }
    // Records are checked in slot order and the first fault ends the read; slot + 1 passes the
    // slot counted from 1.
    for (int slot = 0; slot < count; ++slot) {
        const auto record = records.subspan(static_cast<std::size_t>(slot) * FinderRecordSize, FinderRecordSize);
        if (const auto fault = firstRecordFault(record, FinderRecordRules, slot + 1)) {
            // Entries already taken are dropped, so a problem always comes with an empty plan.
            result.plan.channels.clear();
            result.problem = notARecord(file, *fault);
            return result;
        }
        result.plan.channels.push_back(channelOfRecord(record));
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
    // A meter image is refused before any record is read, leaving the plan empty.
    if (isMeterKind(file.kind)) {
        result.problem = deviceImageProblem(ProblemKind::DeviceImageOfOtherTool, path, file.kind);
        return result;
    }
    return finderPlanOfImage(file.bytes, file.kind, path);
}

}  // namespace toolbox::finder
