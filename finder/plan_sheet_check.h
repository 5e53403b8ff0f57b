// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a plan sheet before it is imported: every cell that the import or
// the record file would refuse, not only the first, so that one run of the
// check shows everything to mend in the workbook.
#pragma once

#include <vector>

#include "finder/plan_sheet.h"
#include "problem/problem.h"

namespace toolbox::finder {

struct PlanSheetCheck {
    int entries = 0;  // the entries the import reads once the faults are mended
    // In row order, each as the import or the record file refuses it.
    std::vector<Problem> faults;
};

PlanSheetCheck checkPlanSheet(const PlanSheet& sheet);

}  // namespace toolbox::finder
