// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan: 301 entries of 33 bytes (field 0 unused), entries from 0.
// Unlike the meter's table, 16-bit values are stored high byte first and the
// frequency takes four bytes (fields 24..27, most significant first).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace toolbox::finder {

constexpr int PlanEntries = 301;
// The entries the finder's image holds whole; a longer plan would lose the
// rest on the way.
constexpr int FinderEntries = 226;
constexpr int PlanFields = 33;

// Field numbers of an entry; each 16-bit value's high byte comes first.
struct FinderField {
    static constexpr int Longitude = 1;     // tenths of a degree, fields 1..2
    static constexpr int Hemisphere = 3;    // the W/E character
    static constexpr int Name = 4;          // fields 4..23, space padded
    static constexpr int Frequency = 24;    // MHz as 32 bits, fields 24..27
    static constexpr int Polarisation = 28; // the H/V character
    static constexpr int SymbolRate = 29;   // kS/s, fields 29..30, bit 15 kept as imported
    static constexpr int Lo = 31;           // MHz, fields 31..32
};
constexpr int PlanNameLength = 20;

using PlanEntry = std::array<std::uint8_t, PlanFields>;

struct FinderPlan {
    std::array<PlanEntry, PlanEntries> table{};
    int entryCount = 0;  // entries 0..entryCount-1 form the plan

    // The entries that form the plan; a count outside 0..301 cannot reach
    // past the table.
    std::span<PlanEntry> entries() { return std::span(table).first(std::clamp(entryCount, 0, PlanEntries)); }
    std::span<const PlanEntry> entries() const
    {
        return std::span(table).first(std::clamp(entryCount, 0, PlanEntries));
    }
};

// The 16-bit value whose high byte is `highField` and low byte the next field.
inline unsigned highFirst(const PlanEntry& entry, int highField)
{
    return 256u * entry[highField] + entry[highField + 1];
}

}  // namespace toolbox::finder
