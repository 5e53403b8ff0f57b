// SPDX-License-Identifier: GPL-3.0-or-later
// The factory image file "Tv3ovl.dll" beside the meter tool: a data file of a
// 128-byte header (version bytes at offsets 33..38) and the 64000 image bytes,
// each stored complemented with its 4-bit halves swapped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "plan/handshake_answer.h"
#include "problem/result.h"

namespace toolbox::meter {

// Stored byte to image byte and back (the transform is its own inverse).
std::uint8_t transformFactoryByte(std::uint8_t byte);

class FactoryImageFile {
public:
    static constexpr const char* FileName = "Tv3ovl.dll";
    static constexpr int VersionOffset = 33;
    static constexpr int VersionLength = 6;
    static constexpr int HeaderSize = 128;
    static constexpr int FileSize = HeaderSize + ImageSize;  // 64128

    explicit FactoryImageFile(std::filesystem::path path) : m_path(std::move(path)) {}

    std::filesystem::path folder() const { return m_path.parent_path(); }

    // "Ver:" and the six version bytes as hexadecimal pairs ("Ver:12050A00FF01");
    // "Ver: Tv3ovl.dll missing" or "Ver: Tv3ovl.dll too short" when unreadable.
    std::string versionReadout() const;

    // Fills image offsets 0..count-1 from the file. On failure the image is
    // untouched.
    Result<> loadInto(Image& image, int count) const;

private:
    // The file's own name, as messages show it.
    std::string name() const { return m_path.filename().string(); }

    std::filesystem::path m_path;
};

}  // namespace toolbox::meter
