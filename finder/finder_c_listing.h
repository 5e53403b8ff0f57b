// SPDX-License-Identifier: GPL-3.0-or-later
// The plan as the C-source listing "Plan.C", in the line format the meter
// tool writes too.
#pragma once

#include <filesystem>

#include "finder/finder_plan.h"
#include "problem/result.h"

namespace toolbox::finder {

constexpr const char* PlanCFileName = "Plan.C";

// Creates or replaces the file with one line per channel of the plan.
Result<> writePlanCListing(const std::filesystem::path& path, const FinderPlan& plan);

}  // namespace toolbox::finder
