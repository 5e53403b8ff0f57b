// SPDX-License-Identifier: GPL-3.0-or-later
// The text plan file: one grid row per line, fields separated by ",", lines
// ended by CR LF. The first line is the header row and sets the column count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "meter/plan_grid.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr int MaxPlanFileChannels = 300;
// A plan of 300 channel lines of nine fields takes a few tens of kilobytes.
constexpr std::uintmax_t MaxPlanFileBytes = 1024 * 1024;

struct PlanTextRead {
    PlanGrid grid;
    int channelCount = 0;  // channel lines: lines read minus the header line
};

// Reads the whole file into a new grid ("Load File"). Bytes are kept as they
// are; the one space the editor writes after each line's last field is
// dropped again, so saving and loading repeatedly does not grow that field.
// Refuses what is not a regular file or is larger than 1 MB (before opening
// it), an empty file, more than 300 channel lines, a header line of more
// fields than the plan's nine columns and a line with more fields than the
// header line. Lines at the end with nothing but their number are read into
// the grid but are no channel lines. `progress` gets (lines read) mod 100
// after every line.
Result<PlanTextRead> readPlanTextFile(const std::filesystem::path& path, const std::function<void(int)>& progress = {});

// The same for the file's bytes; `fileName` names the file in its problems.
Result<PlanTextRead> readPlanText(const std::string& text, const std::string& fileName,
                          const std::function<void(int)>& progress = {});

// Writes the grid (the editor's "Save") without the rows at its end that hold
// nothing but their number: fields separated by ",",
// one space after each row's last field, CR LF between rows and none after
// the last. The file is written beside the old one first and replaces it only
// once complete, so a failed save never loses an existing file.
Result<> writePlanTextFile(const std::filesystem::path& path, const PlanGrid& grid);

}  // namespace toolbox::meter
