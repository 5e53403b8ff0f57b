// SPDX-License-Identifier: GPL-3.0-or-later
// The image "Start" and `toolbox meter download` send, prepared the same way
// for both: the plan read into the grid, checked and built on the factory
// image file.
#pragma once

#include <filesystem>
#include <optional>

#include "plan/handshake_answer.h"
#include "meter/factory_image_file.h"
#include "meter/meter_plan.h"
#include "problem/result.h"

namespace toolbox::meter {

// Loads `planFile` into the plan's grid when one is named (the window loads
// it through its dialog and passes none), then builds `image` from the grid
// (MeterPlan::buildImage). A file, plan or factory image file that cannot be
// used is refused.
Result<> prepareMeterImage(MeterPlan& plan, const std::optional<std::filesystem::path>& planFile,
                           const FactoryImageFile& factoryFile, Image& image);

}  // namespace toolbox::meter
