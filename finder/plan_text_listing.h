// SPDX-License-Identifier: GPL-3.0-or-later
// The plan as a fixed-layout text listing "Plan.txt": one 66-byte line per
// entry, numbers and quoted characters separated by commas.
#pragma once

#include <filesystem>
#include <string>

#include "finder/finder_plan.h"
#include "problem/result.h"

namespace toolbox::finder {

constexpr const char* PlanTextFileName = "Plan.txt";
constexpr std::size_t PlanTextLineLength = 66;

// Longitude, W/E, name, frequency, H/V, symbol rate without bit 15 and LO,
// ending ", " CR LF. Every number is 0..65535 and fits its field.
std::string planTextLine(const StoredChannel& channel);

// Creates or replaces the file with the lines of the plan's channels (an
// empty file for an empty plan).
Result<> writePlanTextListing(const std::filesystem::path& path, const FinderPlan& plan);

}  // namespace toolbox::finder
