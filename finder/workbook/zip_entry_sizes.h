// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes a zip archive's central directory claims for an entry, checked
// before liborcus reads it: liborcus allocates whatever an entry claims, so a
// few kilobytes that claim gigabytes would exhaust the reader's memory.
#pragma once

#include <cstddef>
#include <string_view>

namespace toolbox::finder {

// The largest part of a workbook the finder reads (a plan sheet's XML is a
// few hundred kilobytes).
constexpr std::size_t MaxWorkbookPartBytes = 64 * 1024 * 1024;

// True when every central directory entry named `name` claims a compressed
// size that fits in the archive and an uncompressed size of at most
// maxUncompressed; false when one does not or the directory cannot be found.
bool zipEntrySizesFit(std::string_view archive, std::string_view name, std::size_t maxUncompressed);

}  // namespace toolbox::finder
