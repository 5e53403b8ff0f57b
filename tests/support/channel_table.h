// SPDX-License-Identifier: GPL-3.0-or-later
// Small transponder tables in the DVB v5 channel format, written by the
// tests themselves: one section a transponder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace toolbox::testing {

struct TableEntry {
    std::uint32_t frequencyKHz;
    const char* polarization;  // HORIZONTAL, VERTICAL, LEFT or RIGHT
    std::uint32_t symbolRate;  // symbols/s
    const char* section = "CHANNEL";
};

inline void writeChannelTable(const std::filesystem::path& path, const std::vector<TableEntry>& entries)
{
    std::ofstream file(path);
    file << "# a test table\n\n";
    for (const TableEntry& entry : entries) {
        file << '[' << entry.section << "]\n"
             << "\tDELIVERY_SYSTEM = DVBS2\n"
             << "\tFREQUENCY = " << entry.frequencyKHz << '\n'
             << "\tPOLARIZATION = " << entry.polarization << '\n'
             << "\tSYMBOL_RATE = " << entry.symbolRate << '\n'
             << "\tINNER_FEC = AUTO\n"
             << "\tMODULATION = QPSK\n\n";
    }
}

// `count` transponders of the low Ku band, 10700..11699 MHz in 1 MHz steps.
inline std::vector<TableEntry> lowBandEntries(int count)
{
    std::vector<TableEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({static_cast<std::uint32_t>(10700000 + 1000 * (i % 1000)), "HORIZONTAL", 27500000});
    return entries;
}

}  // namespace toolbox::testing
