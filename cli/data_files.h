// SPDX-License-Identifier: GPL-3.0-or-later
// Where the command line finds the data files that ship apart from the tools
// (the meter's factory image file, the finder's device image file).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "problem/problem.h"

namespace toolbox {

struct DataFile {
    std::filesystem::path path;
    std::optional<Problem> missing;  // DataFileMissing when there is none
};

// The file the option named (`given`), else the one the windows of the tool
// `toolName` use: beside the program, else in the user's data folder. When
// neither holds it, the message names both places.
DataFile dataFile(const std::filesystem::path& given, const std::string& toolName, const std::string& fileName);

}  // namespace toolbox
