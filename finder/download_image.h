// SPDX-License-Identifier: GPL-3.0-or-later
// The image "Download" and `toolbox finder download` send, prepared the same
// way for both from the plan they imported and asked about: "Plan.bin"
// written beside the device image file and the same records patched into it.
#pragma once

#include <filesystem>

#include "finder/finder_plan.h"
#include "plan/handshake_answer.h"
#include "problem/result.h"

namespace toolbox::finder {

// Writes the plan's records to "Plan.bin" in the folder of `deviceImage`,
// patches the same records into the device image file and hands out the
// patched image; nothing written is read back. Stops at the first step that
// fails, refused with its problem.
Result<> prepareFinderImage(const FinderPlan& plan, const std::filesystem::path& deviceImage, Image& image);

}  // namespace toolbox::finder
