// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the first bytes of a data file that must hold at least so many (a
// factory or device image file, a device's reply): a missing or cut-off file
// must never pass as zeros.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "problem/result.h"

namespace toolbox {

// The first `count` bytes of `path`, or NeededFileMissing, FileTooShort,
// FileNotRegular or FileUnreadable.
Result<std::vector<std::uint8_t>> readFileStart(const std::filesystem::path& path, std::size_t count);

}  // namespace toolbox
