// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's channel record: one grid row of the plan as the 32 bytes the
// meter stores, 16-bit values low byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meter/plan_grid.h"

namespace toolbox::meter {

constexpr int ChannelRecordSize = 32;
constexpr int RecordTableRows = 301;  // rows 1..300; row 0 unused

// The plan as the meter's channel records. Row r holds the record of grid
// row r in fields 1..32 (field f is record byte f - 1); row 0 and field 0 are
// unused.
using PlanRecordTable = std::array<std::array<std::uint8_t, ChannelRecordSize + 1>, RecordTableRows>;

// A cell of the plan and what is said about it, without the row: "LO 70000 is
// out of range 0..65535". Column 0 stands for the row as a whole.
struct PlanCellNote {
    int row = 0;
    int column = 0;
    std::string reason;

    bool operator==(const PlanCellNote&) const = default;
};

// Converts columns 1..8 of grid row `row` into record row `row`. A cell
// the record cannot hold (an empty W/E or H/V cell, a number out of range)
// leaves the table row untouched and the first such cell, in column order, is
// named in the message: "Row 12: LO 70000 is out of range 0..65535".
std::optional<std::string> convertChannelRow(const PlanGrid& grid, int row, PlanRecordTable& table);

// Every cell of grid row `row` that the record cannot hold, in column order
// and in the words of convertChannelRow; empty when the row converts.
std::vector<std::string> channelRowFaults(const PlanGrid& grid, int row);
// The same, cell by cell.
std::vector<PlanCellNote> channelRowRefusals(const PlanGrid& grid, int row);

}  // namespace toolbox::meter
