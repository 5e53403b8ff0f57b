// SPDX-License-Identifier: GPL-3.0-or-later
// The C-source listing both tools export: one line of C constants per channel,
// ready to sit inside the braces of an array initializer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "plan/stored_channel.h"
#include "problem/result.h"

namespace toolbox {


constexpr std::size_t CSourceLineLength = 76;

// The channel's line: exactly 76 bytes, ending CR LF. Every number is
// 0..65535, so each fits its 5-character field; bit 15 of the symbol rate is
// not part of the listing, and neither is the 22K.
std::string cSourceLine(const StoredChannel& channel);

// Creates or replaces the file with one line per channel (replaceFile).
Result<> writeCSourceFile(const std::filesystem::path& path, std::span<const StoredChannel> channels);

}  // namespace toolbox
