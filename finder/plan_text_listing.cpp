// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_text_listing.h"

#include <span>

#include "plan/file_replacement.h"

namespace toolbox::finder {

namespace {

// Pads on the left with blanks to five characters, e.g. 950 becomes "  950"; a longer number is
// kept whole, not cut.
std::string rightAligned(unsigned value)
{
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, ' ') + digits;
}

std::string quoted(char quote, std::span<const std::uint8_t> bytes)
{
    return quote + std::string(bytes.begin(), bytes.end()) + quote;
}

}  // namespace

std::string planTextLine(const StoredChannel& channel)
{
    // The longitude, its comma and blanks always take eight characters.
    std::string line = std::to_string(channel.position) + ",";
    line.append(8 - line.size(), ' ');
    line += quoted('\'', std::span(&channel.hemisphere, 1)) + ", ";
    line += quoted('"', channel.name) + " , ";
    line += rightAligned(channel.frequency) + ", ";
    line += quoted('\'', std::span(&channel.polarisation, 1)) + ", ";
    // Bit 15 is masked off, so a stored 0x8000 | 27500 is listed as 27500.
    line += rightAligned(channel.symbolRate & 0x7FFF) + ", ";
    line += rightAligned(channel.lo) + ", ";
    // The last field keeps its ", " separator, so every line ends ", " and then CR LF.
    line += "\r\n";
    return line;
}

Result<> writePlanTextListing(const std::filesystem::path& path, const FinderPlan& plan)
{
    std::string text;
    for (const StoredChannel& channel : plan.channels)
        text += planTextLine(channel);
    // The whole listing is built in memory first and handed to replaceFile in one call; an empty
    // plan gives an empty text.
    return replaceFile(path, text);
}

}  // namespace toolbox::finder
