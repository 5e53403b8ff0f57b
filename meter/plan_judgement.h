// SPDX-License-Identifier: GPL-3.0-or-later
// The one judgement of a meter plan that the editor's marks, "Start", the
// command line's check, download and convert, and the Satellites dialog all
// take: every cell the build refuses and every value it takes but that looks
// wrong, each for one reason, so that all of them say the same of a plan.
#pragma once

#include <string>
#include <vector>

#include "meter/channel_record.h"
#include "meter/plan_grid.h"
#include "problem/problem.h"

namespace toolbox::meter {

enum class Verdict { Refused, Questioned };

// What is said of one cell. Row 0 stands for the plan as a whole, column 0
// for the row as a whole.
struct PlanFinding {
    int row = 0;
    int column = 0;
    std::string value;  // the cell's text as it stands
    Verdict verdict = Verdict::Refused;
    Problem problem;  // what is said, its row and column set as above
};

struct PlanJudgement {
    int channels = 0;  // the rows a build converts: row 1 up to the first empty Longitude cell
    // In row and column order, the plan as a whole first; every row that
    // holds text is judged, also after a row the build stops at.
    std::vector<PlanFinding> refusals;
    std::vector<PlanFinding> questions;
};

PlanJudgement judgePlan(const PlanGrid& grid);

// A row the user has typed into, as opposed to the grid's spare rows.
bool rowHoldsText(const PlanGrid& grid, int row);

}  // namespace toolbox::meter
