// SPDX-License-Identifier: GPL-3.0-or-later
// The image "Download" and `toolbox finder download` send, prepared the same
// way for both: the workbook imported, "Plan.bin" written beside the device
// image file and patched into it.
#pragma once

#include <filesystem>
#include <optional>

#include "finder/finder_plan.h"
#include "finder/plan_import.h"
#include "finder/workbook_reader.h"
#include "plan/handshake_answer.h"
#include "plan/image_refusal.h"

namespace toolbox::finder {

// Imports `workbook` into the plan (read by the reader program), writes it to "Plan.bin" in the folder of
// `deviceImage` (savePlanRecords), patches that into the device image file
// (patchDeviceImage) and hands out the patched image. Stops at the first step
// that fails, refused with its message.
std::optional<ImageRefusal> prepareFinderImage(const WorkbookReader& reader, FinderPlan& plan,
                                               const std::filesystem::path& workbook,
                                               const std::filesystem::path& deviceImage, Image& image,
                                               const ImportProgress& progress = {});

}  // namespace toolbox::finder
