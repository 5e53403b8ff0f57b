// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbital_position.h"

#include <algorithm>
#include <cctype>

namespace toolbox::satellites {

std::optional<OrbitalPosition> parseOrbitalPosition(std::string_view text)
{
    // At least one digit must come before the letter; this also keeps degrees non-empty for
    // front() and back() below.
    if (text.size() < 2)
        return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const std::string_view degrees = text.substr(0, text.size() - 1);
    if (letter != 'E' && letter != 'W')
        return std::nullopt;
    int points = 0;
    // Only digits and points pass: "13,0E" and "-5W" fail. The letter is stored upper-case, the
    // degrees as written.
    for (const char c : degrees) {
        if (c == '.')
            ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    if (points > 1 || degrees.front() == '.' || degrees.back() == '.')
        return std::nullopt;
    return OrbitalPosition{std::string(degrees), letter};
}

TableName splitTableName(std::string_view name)
{
    TableName split;
    std::string_view satellite = name;
    // Only the last separator counts: "Eutelsat_5_5.0W" gives satellite "Eutelsat 5" at 5.0W. If
    // what follows is no position, the whole name is the satellite.
    const std::size_t cut = name.find_last_of("-_");
    if (cut != std::string_view::npos) {
        split.position = parseOrbitalPosition(name.substr(cut + 1));
        if (split.position)
            satellite = name.substr(0, cut);
    }
    split.satellite = std::string(satellite);
    std::replace(split.satellite.begin(), split.satellite.end(), '_', ' ');
    return split;
}

}  // namespace toolbox::satellites
