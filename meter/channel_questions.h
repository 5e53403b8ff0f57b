// SPDX-License-Identifier: GPL-3.0-or-later
// Values the build accepts but an installer would question: a number cell
// read as something else than what was typed ("11l78" goes out as 11), a
// hemisphere or polarisation letter the meter does not know, a name whose
// characters the meter cannot show are dropped, no frequency, an
// intermediate frequency outside what a receiver's input takes, or a 22K that
// selects the band of another oscillator than the LO. The build
// reads them as it always has; these are only asked about.
#pragma once

#include <vector>

#include "meter/channel_record.h"
#include "meter/plan_grid.h"

namespace toolbox::meter {

// The questionable cells of grid row `row`, in column order, at most one a
// cell, each a problem with its row and column; a cell the build refuses
// (channelRowRefusals) is not asked about.
std::vector<Problem> channelRowQuestions(const PlanGrid& grid, int row);

}  // namespace toolbox::meter
