// Checking a loaded plan before it is built: every cell that would make the
// build refuse the plan, not only the first, so that one run of the check
// shows everything to mend.
#pragma once

#include <string>
#include <vector>

#include "meter/channel_record.h"
#include "meter/plan_grid.h"

namespace toolbox::meter {

struct PlanGridCheck {
    int channels = 0;  // the rows a build converts: row 1 up to the first empty Longitude cell
    // What the build would refuse, in row and column order, each in the
    // build's own words ("Row 12: LO 70000 is out of range 0..65535").
    std::vector<std::string> faults;
};

PlanGridCheck checkPlanGrid(const PlanGrid& grid);

// The values of the rows a build converts that the build accepts but that
// look wrong (channelRowQuestions), in row and column order.
std::vector<PlanCellNote> questionPlanGrid(const PlanGrid& grid);
// The cells of those rows that the build refuses, in the same order.
std::vector<PlanCellNote> refusedPlanGridCells(const PlanGrid& grid);

// "Row 3: Freq "11l78" is read as 11"
std::string questionLine(const PlanCellNote& question);

}  // namespace toolbox::meter
