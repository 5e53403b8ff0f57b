// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file whole or not at all: the new bytes go into a temporary
// file beside it, are flushed to the disk and renamed over the old file, so a
// full disk or a crash part-way leaves the earlier file as it was. The new
// file keeps the earlier one's mode. A symbolic link, a pipe or a device at
// the destination is refused, never written through and never opened: a
// link may be the user's own (replacing it would silently cut it) or planted
// (writing through it would overwrite its target), and a pipe would block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "problem/result.h"

namespace toolbox {

// Why a destination was refused when no errno says it; the problem's code.
enum class WriteRefusal {
    Said,          // the problem's error or reason says why
    SymbolicLink,  // a symbolic link, which is not followed
    NotRegular,    // a pipe, a device, ...
};

// Fills the open temporary file given by its descriptor; its problem's error
// (a system error) or reason (a library's message) says why it could not.
using FileFill = std::function<Result<>(int descriptor)>;

// A file that cannot be replaced is FileNotWritten, or FileNotReplaced when
// an earlier file at its name is there as it was.
Result<> replaceFile(const std::filesystem::path& path, const FileFill& fill);
Result<> replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<> replaceFile(const std::filesystem::path& path, std::string_view text);

// Why replaceFile would refuse `path` or could not make its temporary file
// beside it, asked before work that must not be wasted (a download of
// minutes whose record of what was sent cannot be kept).
Result<> checkReplaceable(const std::filesystem::path& path);

}  // namespace toolbox
