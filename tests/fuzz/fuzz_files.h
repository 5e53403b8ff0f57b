// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a folder of their own for the files the
// readers take by path, and writing the input there.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace toolbox::fuzz {

// One folder for the whole run, left behind only when the run crashes.
inline const std::filesystem::path& fuzzFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("toolbox-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::filesystem::path writeInput(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzzFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace toolbox::fuzz
