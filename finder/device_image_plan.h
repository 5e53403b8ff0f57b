// SPDX-License-Identifier: GPL-3.0-or-later
// The plan a finder image holds, read back into the finder's plan: the
// device image qkovl.dat (the records of its plan area) and Plan.bin (records
// back to back). The plan is the records up to the first all-zero one; each
// is checked byte by byte before it becomes an entry, and no entry is guessed.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "finder/finder_plan.h"
#include "plan/device_image.h"

namespace toolbox::finder {

struct FinderImagePlan {
    // The channels as an import leaves them.
    FinderPlan plan;
    std::optional<Problem> problem;  // then the plan holds no entry
};

// The plan of a file of a finder kind whose size fits that kind (as
// readDeviceImageFile checked it); `file` names it in a problem.
FinderImagePlan finderPlanOfImage(std::span<const std::uint8_t> bytes, DeviceImageKind kind,
                                  const std::filesystem::path& file);

// Reads `path` and takes its plan; a meter image is refused as the other tool's.
FinderImagePlan readFinderImagePlan(const std::filesystem::path& path);

}  // namespace toolbox::finder
