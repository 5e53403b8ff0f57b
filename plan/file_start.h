// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the first bytes of a data file that must hold at least so many (a
// factory or device image file, a device's reply): a missing or cut-off file
// must never pass as zeros.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace toolbox {

enum class FileStartStatus {
    Read,        // all the bytes asked for
    Missing,     // no such file
    Unreadable,  // there, but not a regular file, or it cannot be opened or read
    Short,       // it holds fewer bytes than asked for
};

struct FileStart {
    FileStartStatus status = FileStartStatus::Read;
    // The first bytes asked for; when Short, all the file holds; else none.
    std::vector<std::uint8_t> bytes;
    // Why not all were read, naming the file: "qkovl.dat missing", "cannot
    // read /x/qkovl.dat: Permission denied", "qkovl.dat too short (39 of
    // 64000 bytes)"; empty when Read.
    std::string problem;
};

FileStart readFileStart(const std::filesystem::path& path, std::size_t count);

}  // namespace toolbox
