// SPDX-License-Identifier: GPL-3.0-or-later
#include "c_source_line.h"

#include "plan/file_replacement.h"

namespace toolbox {

namespace {

// Pads with leading spaces up to the width but never cuts a longer number: 950 at width 5 becomes
// "  950", and 11778 stays "11778".
std::string rightAligned(unsigned value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), ' ');
    return digits;
}

std::string quoted(char quote, std::span<const std::uint8_t> bytes)
{
    std::string text(1, quote);
    text.append(bytes.begin(), bytes.end());
    text += quote;
    return text;
}

}  // namespace

std::string cSourceLine(const StoredChannel& channel)
{
    // The position, its comma and blanks always take eight characters.
    std::string line = std::to_string(channel.position) + ",";
    // For example, position 192 gives "192," and then four blanks.
    line.append(8 - line.size(), ' ');
    line += quoted('\'', std::span(&channel.hemisphere, 1)) + ",";
    line += quoted('"', channel.name) + ",  ";
    line += "0xff, 0xff, ";
    line += rightAligned(channel.frequency, 5) + ", ";
    line += quoted('\'', std::span(&channel.polarisation, 1)) + ",";
    // Masking with 0x7FFF drops bit 15, so a stored 60268 (27500 with bit 15 set) is listed as
    // 27500.
    line += rightAligned(channel.symbolRate & 0x7FFF, 5) + ", ";
    line += rightAligned(channel.lo, 5) + ", ";
    line += "\r\n";
    return line;
}

// The whole listing is built in memory and then handed to replaceFile in one piece; an empty span
// writes an empty file.
Result<> writeCSourceFile(const std::filesystem::path& path, std::span<const StoredChannel> channels)
{
    std::string text;
    for (const StoredChannel& channel : channels)
        text += cSourceLine(channel);
    return replaceFile(path, text);
}

}  // namespace toolbox
