// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's channel record: one grid row of the plan as a stored channel,
// and that channel as the 32 bytes the meter stores, 16-bit values low byte
// first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "meter/plan_grid.h"
#include "plan/stored_channel.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr int ChannelRecordSize = 32;
constexpr int LastRecordRow = 300;  // the last grid row a record is taken from

using ChannelRecord = std::array<std::uint8_t, ChannelRecordSize>;

// The channel of columns 1..8 of grid row `row`. A cell the record cannot
// hold (an empty W/E or H/V cell, a number out of range) is the problem: the
// first such cell in column order, its row and column set.
Result<StoredChannel> channelOfRow(const PlanGrid& grid, int row);

// Every cell of grid row `row` that the record cannot hold, in column order,
// each a problem with its row and column (column 0: the row as a whole);
// empty when the row converts.
std::vector<Problem> channelRowRefusals(const PlanGrid& grid, int row);

// The record of a channel channelOfRow gave: the only place record bytes
// are made.
ChannelRecord encodeChannelRecord(const StoredChannel& channel);

}  // namespace toolbox::meter
