// SPDX-License-Identifier: GPL-3.0-or-later
// Where a tool finds the data files that ship apart from it (the meter's
// factory image file, the finder's device image): beside the program, as on
// a machine where the tool was copied into a folder of its own, or else in
// the user's data folder, as where the tool was installed as a package. The
// files a tool writes beside such a file (the download dump, the finder's
// plan files) go to the same folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "problem/problem.h"

namespace toolbox {

struct DataFolders {
    std::filesystem::path program;  // the program's own folder
    std::filesystem::path user;     // the user's data folder for this tool

    // The first folder that holds `fileName`; nothing when neither does.
    std::optional<std::filesystem::path> holding(const std::string& fileName) const;
    // DataFileMissing: `fileName` is in neither folder.
    Problem missing(const std::string& fileName) const;
};

// The folders of the tool named `toolName` ("Tv3ToolBox", "Kp7ToolBox"): the
// running program's folder and the user's data folder
// (~/.local/share/<toolName> on Linux).
DataFolders dataFoldersOf(const std::string& toolName);

}  // namespace toolbox
