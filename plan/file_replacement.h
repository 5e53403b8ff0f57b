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
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolbox {

struct WriteFailure {
    std::filesystem::path path;
    // "No space left on device", "a symbolic link, which is not followed", ...
    std::string reason;
    // An earlier regular file at the path is there as it was.
    bool earlierKept = false;
};

// "cannot write /x/Plan.txt: No space left on device; the earlier Plan.txt is kept"
std::string describe(const WriteFailure& failure);

// Fills the open temporary file given by its descriptor; returns why it could
// not (a system error's text, a library's message), or nothing.
using FileFill = std::function<std::optional<std::string>(int descriptor)>;

std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, const FileFill& fill);
std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, std::string_view text);

// Why replaceFile would refuse `path` or could not make its temporary file
// beside it, asked before work that must not be wasted (a download of
// minutes whose record of what was sent cannot be kept).
std::optional<WriteFailure> checkReplaceable(const std::filesystem::path& path);

}  // namespace toolbox
