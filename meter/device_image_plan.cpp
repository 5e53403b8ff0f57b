// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image_plan.h"

#include <algorithm>

#include "meter/channel_record.h"
#include "meter/factory_image_file.h"
#include "meter/plan_image.h"
#include "plan/channel_name.h"
#include "plan/decimal_text.h"

namespace toolbox::meter {

// These asserts tie the reader's sizes to the device image constants, so a change on either side
// fails to compile instead of misreading images.
static_assert(FactoryImageFile::FileSize == MeterFactoryFileBytes);
static_assert(SavedImageBytes == MeterSavedImageBytes);
static_assert(ChannelRecordSize == DeviceRecordBytes);
// Every image kind holds the channel table and the count field.
static_assert(CountFieldOffset + 2 <= SavedImageBytes);

namespace {

// What a meter channel record holds at each byte.
RecordRules channelRecordRules()
{
    // Bytes not named below keep the value-initialised rule.
    RecordRules rules{};
    rules[1] = RecordByteRule::PositionHighByte;
    rules[2] = RecordByteRule::EastOrWest;
    // The name bytes run from offset 3 for ChannelNameLength bytes.
    for (std::size_t b = 3; b < 3 + ChannelNameLength; ++b)
        rules[b] = RecordByteRule::NameCharacter;
    rules[23] = RecordByteRule::Always0xFF;
    rules[24] = RecordByteRule::ToneOffOrOn;
    rules[27] = RecordByteRule::HorizontalOrVertical;
    return rules;
}

int lowFirst(std::span<const std::uint8_t> record, std::size_t offset)
{
    // Low byte first: the bytes 0x10, 0x27 give 16 + 256 × 39 = 10000.
    return record[offset] + 256 * record[offset + 1];
}

// Image offsets 0..count-1 of the file: the factory file's are stored
// transformed after its header.
std::vector<std::uint8_t> imageBytes(std::span<const std::uint8_t> bytes, DeviceImageKind kind)
{
    // Downloaded and saved images hold the image bytes as they are.
    if (kind != DeviceImageKind::MeterFactory)
        return {bytes.begin(), bytes.end()};
    // The header is skipped and each byte is transformed back; the transform is its own inverse.
    // The size check made by readDeviceImageFile ensures the file is longer than the header.
    std::vector<std::uint8_t> image(bytes.size() - FactoryImageFile::HeaderSize);
    std::transform(bytes.begin() + FactoryImageFile::HeaderSize, bytes.end(), image.begin(), transformFactoryByte);
    return image;
}

const RecordRules ChannelRecordRules = channelRecordRules();

// The channel a record holds; the record has passed ChannelRecordRules.
PlanChannel channelOfRecord(std::span<const std::uint8_t> record)
{
    PlanChannel channel;
    // The position is stored in tenths of a degree.
    channel.longitude = tenthsText(static_cast<unsigned>(lowFirst(record, 0)));
    channel.hemisphere = static_cast<char>(record[2]);
    channel.name.assign(record.begin() + 3, record.begin() + 3 + ChannelNameLength);
    // Trailing spaces are trimmed. For an all-space name, find_last_not_of gives npos, and npos +
    // 1 wraps to 0, so the name becomes empty.
    channel.name.erase(channel.name.find_last_not_of(' ') + 1);
    channel.tone = record[24] == 0xFF;
    channel.frequency = lowFirst(record, 25);
    channel.polarisation = static_cast<char>(record[27]);
    channel.symbolRate = lowFirst(record, 28);
    channel.lo = lowFirst(record, 30);
    return channel;
}

}  // namespace

MeterImagePlan meterPlanOfImage(std::span<const std::uint8_t> bytes, DeviceImageKind kind,
                                const std::filesystem::path& file)
{
    MeterImagePlan plan;
    const std::vector<std::uint8_t> image = imageBytes(bytes, kind);
    // The count field is high byte first, unlike the record words: 0x00, 0xE5 gives 229.
    const int count = 256 * image[CountFieldOffset] + image[CountFieldOffset + 1];
    // Too large a count is refused before any record is read, with count and limit set for the
    // message.
    if (count > ChannelSlots) {
        plan.problem = deviceImageProblem(ProblemKind::DeviceImageTooManyChannels, file, kind);
        plan.problem->count = count;
        plan.problem->limit = ChannelSlots;
        return plan;
    }
    for (int slot = 0; slot < count; ++slot) {
        const auto offset = static_cast<std::size_t>(ChannelTableOffset + slot * ChannelRecordSize);
        const auto record = std::span(image).subspan(offset, ChannelRecordSize);
        // Slots are numbered from 1 in the problem.
        if (const auto fault = firstRecordFault(record, ChannelRecordRules, slot + 1)) {
            // Channels read before the bad record are dropped, keeping the rule that a problem
            // comes with no channels.
            plan.channels.clear();
            plan.problem = notARecord(file, *fault);
            return plan;
        }
        plan.channels.push_back(channelOfRecord(record));
    }
    return plan;
}

MeterImagePlan readMeterImagePlan(const std::filesystem::path& path)
{
    // No kind is given, so the reader decides the kind and checks the size against it.
    const DeviceImageFile file = readDeviceImageFile(path, std::nullopt);
    if (file.problem)
        return {{}, file.problem};
    if (!isMeterKind(file.kind))
        return {{}, deviceImageProblem(ProblemKind::DeviceImageOfOtherTool, path, file.kind)};
    return meterPlanOfImage(file.bytes, file.kind, path);
}

}  // namespace toolbox::meter
