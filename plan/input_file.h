// SPDX-License-Identifier: GPL-3.0-or-later
// The one door for the files the tools read (plans, workbooks, factory and
// device image files, transponder tables): the file is opened once, without
// blocking and without becoming the controlling terminal, the open descriptor
// is asked whether it is a regular file of a size the caller allows, and at
// most that many bytes are read from it. Nothing is looked up by name twice,
// so a file swapped for a pipe or a link to /dev/zero between a check and the
// read can neither block nor fill the memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toolbox {

enum class InputFileProblem {
    Missing,     // no such file
    NotRegular,  // a folder, a pipe, a device, ...
    TooLarge,    // more bytes than the caller allows
    Unreadable,  // it cannot be opened or read (the reason says why)
};

struct InputFileRefusal {
    InputFileProblem problem;
    // "no such file", "not a regular file", "3000000 bytes, more than the
    // 1048576 a plan file can take", "Permission denied": the caller names the file.
    std::string reason;
};

struct InputFileBytes {
    std::vector<std::uint8_t> bytes;
    std::optional<InputFileRefusal> refusal;  // then no bytes
};

// The whole of `path`, a regular file of at most `maxBytes`; `whatFor` names
// the kind of file in the reason ("a plan file").
InputFileBytes readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes, const std::string& whatFor);

// The first `count` bytes of `path` (fewer when it is shorter), a regular
// file of any size.
InputFileBytes readInputFileStart(const std::filesystem::path& path, std::size_t count);

}  // namespace toolbox
