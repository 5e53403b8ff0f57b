// SPDX-License-Identifier: GPL-3.0-or-later
// Written by hand: liborcus 0.17 tells nothing of an entry's sizes before it
// allocates them, and no other library the finder links reads zip archives.
// Only the end record and the central directory are read, each field bounded
// by the archive's length.
#include "zip_entry_sizes.h"

#include <cstdint>

namespace toolbox::finder {

namespace {

constexpr std::uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr std::size_t EndOfDirectoryLength = 22;
constexpr std::size_t DirectoryEntryLength = 46;
constexpr std::size_t LongestArchiveComment = 0xFFFF;

std::uint32_t little(std::string_view bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

}  // namespace

bool zipEntrySizesFit(std::string_view archive, std::string_view name, std::size_t maxUncompressed)
{
    if (archive.size() < EndOfDirectoryLength)
        return false;
    // The end record is the last one, followed only by the archive's comment.
    std::size_t end = archive.size() - EndOfDirectoryLength;
    const std::size_t earliest = end > LongestArchiveComment ? end - LongestArchiveComment : 0;
    while (little(archive, end, 4) != EndOfDirectorySignature) {
        if (end == earliest)
            return false;
        --end;
    }
    const std::uint32_t entries = little(archive, end + 10, 2);
    std::size_t at = little(archive, end + 16, 4);
    bool found = false;
    for (std::uint32_t entry = 0; entry < entries; ++entry) {
        if (at > end || end - at < DirectoryEntryLength || little(archive, at, 4) != DirectoryEntrySignature)
            return false;
        const std::uint32_t compressed = little(archive, at + 20, 4);
        const std::uint32_t uncompressed = little(archive, at + 24, 4);
        const std::size_t nameLength = little(archive, at + 28, 2);
        const std::size_t length =
            DirectoryEntryLength + nameLength + little(archive, at + 30, 2) + little(archive, at + 32, 2);
        if (end - at < length)
            return false;
        if (archive.substr(at + DirectoryEntryLength, nameLength) == name) {
            if (compressed > archive.size() || uncompressed > maxUncompressed)
                return false;
            found = true;
        }
        at += length;
    }
    return found;
}

}  // namespace toolbox::finder
