// SPDX-License-Identifier: GPL-3.0-or-later
// Where a fixed-name export lands: the working folder, which may have been
// removed while the program runs and then has no path any more.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace toolbox {

struct WorkingFolder {
    std::filesystem::path path;
    // "Cannot write Plan.txt: the working folder is gone (No such file or
    // directory)", naming the file the export was to write; empty when there is a path.
    std::optional<std::string> problem;
};

WorkingFolder workingFolderFor(const std::string& fileName);

}  // namespace toolbox
