// SPDX-License-Identifier: GPL-3.0-or-later
// Plan channels in the meter's plan grid and back: one channel a row, the
// cells as the editor shows them (22K "ON" or "OFF").
#pragma once

#include <span>
#include <vector>

#include "meter/plan_grid.h"
#include "plan/plan_channel.h"

namespace toolbox::meter {

// A grid of the header row and one numbered row per channel: what the
// editor's "Save" writes as the plan's text file.
PlanGrid planGridOf(std::span<const PlanChannel> channels);

// Inserts the channels as rows after row `after` (appended when it is the
// last row or beyond) and numbers every row again.
void insertChannels(PlanGrid& grid, int after, std::span<const PlanChannel> channels);

// The rows a build converts (row 1 up to the first empty Longitude cell) as
// channels; numbers read as the build reads them.
std::vector<PlanChannel> planChannelsOf(const PlanGrid& grid);

// Entry rows with a Longitude: the channels a grid already holds.
int filledRows(const PlanGrid& grid);

// The last entry row with a Longitude; 0 when there is none. Rows added below
// it would follow empty rows, where a build stops.
int lastFilledRow(const PlanGrid& grid);

}  // namespace toolbox::meter
