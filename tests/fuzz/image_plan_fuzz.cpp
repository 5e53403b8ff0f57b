// SPDX-License-Identifier: GPL-3.0-or-later
// The plans read back from device images: the input as a device image file
// of any size, and laid into an image of each kind (its first byte picks the
// kind, the next two are the meter's count field, the rest the records), so
// that the record checks see records rather than sizes no image has. Every
// refusal is put into words as the windows and the command line show it.
#include <algorithm>
#include <vector>

#include "messages/problem_message.h"
#include "finder/device_image_plan.h"
#include "finder/plan_records.h"
#include "fuzz_files.h"
#include "meter/device_image_plan.h"
#include "meter/factory_image_file.h"
#include "meter/plan_image.h"

using namespace toolbox;

namespace {

void say(const std::optional<Problem>& problem)
{
    if (problem)
        problemMessage(*problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::writeInput("image", data, size);
    const DeviceImageFile file = readDeviceImageFile(path, std::nullopt);
    say(file.problem);
    say(meter::readMeterImagePlan(path).problem);
    say(finder::readFinderImagePlan(path).problem);
    if (size < 3)
        return 0;

    const auto kind = static_cast<DeviceImageKind>(data[0] % 4);
    const std::vector<std::uint8_t> records(data + 3, data + size);
    std::vector<std::uint8_t> image;
    switch (kind) {
    case DeviceImageKind::MeterFactory:
    case DeviceImageKind::MeterImage: {
        image.assign(kind == DeviceImageKind::MeterFactory ? MeterFactoryFileBytes : MeterSavedImageBytes, 0);
        const std::size_t start = (kind == DeviceImageKind::MeterFactory ? 128 : 0);
        // The factory file's bytes are stored transformed: store them so.
        auto at = [&](std::size_t offset, std::uint8_t byte) {
            image[start + offset] = start ? meter::transformFactoryByte(byte) : byte;
        };
        at(meter::CountFieldOffset, data[1]);
        at(meter::CountFieldOffset + 1, data[2]);
        for (std::size_t i = 0; i < std::min<std::size_t>(records.size(), meter::ChannelSlots * 32); ++i)
            at(meter::ChannelTableOffset + i, records[i]);
        say(meter::meterPlanOfImage(image, kind, path).problem);
        break;
    }
    case DeviceImageKind::FinderImage:
        image.assign(FinderImageBytes, 0);
        std::copy_n(records.begin(), std::min<std::size_t>(records.size(), finder::PlanAreaLength),
                    image.begin() + finder::PlanAreaOffset);
        say(finder::finderPlanOfImage(image, kind, path).problem);
        break;
    case DeviceImageKind::FinderRecords:
        image.assign(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             records.size() / 32 * 32, MaxRecordFileBytes)));
        say(finder::finderPlanOfImage(image, kind, path).problem);
        break;
    }
    return 0;
}
