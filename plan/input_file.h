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
#include <vector>

#include "problem/result.h"

namespace toolbox {

// What a file read through the door is for, which a problem with it names
// ("more than the 1048576 a plan file can take").
enum class FileRole {
    DataFile,
    DataFileInPlace,
    PlanFile,
    PlanWorkbook,
    TransponderTable,
    DeviceImage,
};

// The whole of `path`, a regular file of at most `maxBytes`, or FileMissing,
// FileNotRegular, FileTooLarge or FileUnreadable with `role` as its code.
Result<std::vector<std::uint8_t>> readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                FileRole role);

// The first `count` bytes of `path` (fewer when it is shorter), a regular
// file of any size.
Result<std::vector<std::uint8_t>> readInputFileStart(const std::filesystem::path& path, std::size_t count);

}  // namespace toolbox
