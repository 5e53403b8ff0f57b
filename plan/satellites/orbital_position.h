// SPDX-License-Identifier: GPL-3.0-or-later
// A satellite's orbital position as the transponder tables name it: degrees
// and the hemisphere letter at the end of the table's name ("Hotbird-13.0E",
// "Eutelsat5_5.0W"), or as the user gives it ("13.0E").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolbox::satellites {

struct OrbitalPosition {
    std::string degrees;  // as written: "13.0"
    char hemisphere = 'E';

    std::string text() const { return degrees + hemisphere; }
    bool operator==(const OrbitalPosition&) const = default;
};

// "13.0E", "5W": digits, at most one decimal point, then E or W (either case).
std::optional<OrbitalPosition> parseOrbitalPosition(std::string_view text);

// A table's name split into the satellite and its position: the position
// follows the last "-" or "_"; the satellite's name has "_" as blanks.
// A name without a position is all satellite.
struct TableName {
    std::string satellite;
    std::optional<OrbitalPosition> position;
};
TableName splitTableName(std::string_view name);

}  // namespace toolbox::satellites
