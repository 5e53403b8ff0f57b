// SPDX-License-Identifier: GPL-3.0-or-later
// Where a tool finds the helper programs it starts (the workbook reader): in
// a build folder, or a folder the program was copied into with its helpers
// (as the demo lays out), beside the program; in an installation, in the
// helpers' own folder, which is kept out of the user's PATH
// (/usr/libexec/satellite-toolbox for /usr/bin). The reader's path is made
// here only.
#pragma once

#include <filesystem>
#include <string>

namespace toolbox {

// The workbook reader's file name, as the build and the install rules make it.
inline constexpr const char* WorkbookReaderProgramName = "toolbox-workbook-reader";

// The helper `name` of a program that runs from `programFolder`: beside it
// when it is there, else in the installed helpers' folder.
std::filesystem::path helperProgramOf(const std::filesystem::path& programFolder, const std::string& name);

// The finder's workbook reader, as the running program starts it.
std::filesystem::path workbookReaderProgram();

}  // namespace toolbox
