// SPDX-License-Identifier: GPL-3.0-or-later
// The transponder tables of the Linux DVB tools: one file a satellite in the
// DVB v5 channel format (the dtv-scan-tables package, or what dvbv5-scan
// writes), read with the DVB library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plan/satellites/orbital_position.h"
#include "problem/problem.h"

namespace toolbox::satellites {

// Where Debian's dtv-scan-tables puts the satellite tables.
inline const std::filesystem::path SystemTablesFolder = "/usr/share/dvb/dvb-s";

enum class Polarisation { None, Horizontal, Vertical, Left, Right };

struct Transponder {
    std::string section;  // the entry's section name; empty for "[CHANNEL]"
    std::uint32_t frequency = 0;  // kHz
    Polarisation polarisation = Polarisation::None;
    std::uint32_t symbolRate = 0;  // symbols/s
};

struct TransponderTable {
    std::string name;  // the file's name: "Hotbird-13.0E"
    std::vector<Transponder> transponders;
};

// The largest table Debian ships holds 38 KB, its folder some 330 tables.
constexpr std::uintmax_t MaxTableBytes = 1024 * 1024;
constexpr int MaxTablesInFolder = 5000;

struct TableRead {
    std::optional<TransponderTable> table;
    std::optional<Problem> problem;  // why there is none
};
TableRead readTransponderTable(const std::filesystem::path& file);

struct TableSummary {
    std::string name;
    std::optional<OrbitalPosition> position;
    int transponders = 0;
};

struct TableListing {
    std::vector<TableSummary> tables;  // in name order
    std::optional<Problem> problem;  // the folder is missing or unreadable
};

// The tables in `folder` whose name holds `filter` (any case; empty: all).
TableListing listTables(const std::filesystem::path& folder, const std::string& filter = {});

// The table a user names: a table's name in `folder`, or a path to a file.
struct TableFile {
    std::filesystem::path path;
    std::optional<Problem> problem;
};
TableFile findTable(const std::filesystem::path& folder, const std::string& name);

}  // namespace toolbox::satellites
