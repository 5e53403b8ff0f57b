// SPDX-License-Identifier: GPL-3.0-or-later
// The plan a meter image holds, read back into plan channels: the factory
// file Tv3ovl.dll (its image bytes stored transformed), the image a download
// sent (testtxt.bin) and "Save bin"'s temp.dat. The count field says how many
// slots of the channel table hold the plan; each of those records is checked
// byte by byte before it becomes a channel, and no channel is guessed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "plan/device_image.h"
#include "plan/plan_channel.h"

namespace toolbox::meter {

struct MeterImagePlan {
    std::vector<PlanChannel> channels;  // in slot order; 22K "ON" for a tone byte 0xFF
    std::optional<Problem> problem;  // then no channels
};

// The plan of a file of a meter kind whose size fits that kind (as
// readDeviceImageFile checked it); `file` names it in a problem.
MeterImagePlan meterPlanOfImage(std::span<const std::uint8_t> bytes, DeviceImageKind kind,
                                const std::filesystem::path& file);

// Reads `path` and takes its plan; a finder image is refused as the other
// tool's.
MeterImagePlan readMeterImagePlan(const std::filesystem::path& path);

}  // namespace toolbox::meter
