// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's channel record: one grid row of the plan as the 32 bytes the
// meter stores, 16-bit values low byte first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "meter/plan_grid.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr int ChannelRecordSize = 32;
constexpr int RecordTableRows = 301;  // rows 1..300; row 0 unused

// The plan as the meter's channel records. Row r holds the record of grid
// row r in fields 1..32 (field f is record byte f - 1); row 0 and field 0 are
// unused.
using PlanRecordTable = std::array<std::array<std::uint8_t, ChannelRecordSize + 1>, RecordTableRows>;

// Converts columns 1..8 of grid row `row` into record row `row`. A cell
// the record cannot hold (an empty W/E or H/V cell, a number out of range)
// leaves the table row untouched and the first such cell, in column order, is
// the problem, its row and column set.
Result<> convertChannelRow(const PlanGrid& grid, int row, PlanRecordTable& table);

// Every cell of grid row `row` that the record cannot hold, in column order,
// each a problem with its row and column (column 0: the row as a whole);
// empty when the row converts.
std::vector<Problem> channelRowRefusals(const PlanGrid& grid, int row);

}  // namespace toolbox::meter
