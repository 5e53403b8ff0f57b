// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a data file in place: a missing file is created, an existing one is
// overwritten from the offset on and keeps every byte before and beyond what
// is written, so it is never shortened. The file is read, patched in memory
// and replaced whole, so a failed write leaves it as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "problem/result.h"

namespace toolbox {

// Far more than any data file the tools write in place (64000 bytes).
constexpr std::uintmax_t MaxInPlaceFileBytes = 16 * 1024 * 1024;

// Writes `bytes` at `offset`; a new file, or one shorter than the offset,
// holds zeros before it. An earlier file that cannot be read whole is
// EarlierFileUnreadable; else the problems of replaceFile.
Result<> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::uintmax_t offset = 0);

}  // namespace toolbox
