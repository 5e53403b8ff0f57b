// SPDX-License-Identifier: GPL-3.0-or-later
// The C-source listing both tools export: one line of C constants per channel,
// ready to sit inside the braces of an array initializer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "problem/result.h"

namespace toolbox {

// One channel of a C-source listing, values already assembled by the caller
// (the meter reads its table low byte first, the finder high byte first).
// Every number is 0..65535, so each fits its 5-character field.
struct CSourceChannel {
    unsigned position = 0;          // P, tenths of a degree (0..65535)
    std::uint8_t hemisphere = 0;    // byte written between apostrophes
    std::array<std::uint8_t, 20> name{};
    unsigned frequency = 0;         // F
    std::uint8_t polarisation = 0;
    unsigned symbolRate = 0;        // S, bit 15 already cleared by the caller
    unsigned lo = 0;                // L
};

constexpr std::size_t CSourceLineLength = 76;

// The channel's line: exactly 76 bytes, ending CR LF.
std::string cSourceLine(const CSourceChannel& channel);

// Creates or replaces the file with one line per channel (replaceFile).
Result<> writeCSourceFile(const std::filesystem::path& path, std::span<const CSourceChannel> channels);

}  // namespace toolbox
