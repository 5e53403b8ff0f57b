// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a data file that ships apart from a tool (the meter's factory image
// file) where the tool looks for it: a copy of a file the user chooses,
// written whole or not at all, so that a failed copy never leaves a torn file
// the tool would take for the real one.
#pragma once

#include <cstdint>
#include <filesystem>

#include "problem/result.h"

namespace toolbox {

// Copies `source` to `target` (its folder made when missing), replacing
// the target whole (replaceFile). A source that is no regular file, shorter
// than `minimumSize` or longer than `maximumSize` bytes is refused and nothing
// is written (the problems of readInputFile, FileTooShort, FolderNotMade and
// those of replaceFile).
Result<> copyDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                        std::uintmax_t minimumSize, std::uintmax_t maximumSize);

}  // namespace toolbox
