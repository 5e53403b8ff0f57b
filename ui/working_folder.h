// SPDX-License-Identifier: GPL-3.0-or-later
// Where a fixed-name export lands: the working folder, which may have been
// removed while the program runs and then has no path any more.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "problem/problem.h"

namespace toolbox {

struct WorkingFolder {
    std::filesystem::path path;
    // WorkingFolderGone, naming the file the export was to write; empty when
    // there is a path.
    std::optional<Problem> problem;
};

WorkingFolder workingFolderFor(const std::string& fileName);

}  // namespace toolbox
