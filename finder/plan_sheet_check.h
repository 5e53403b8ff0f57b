// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a plan sheet before it is imported: every cell that the import or
// the record file would refuse, not only the first, so that one run of the
// check shows everything to mend in the workbook.
#pragma once

#include <string>
#include <vector>

#include "finder/plan_sheet.h"

namespace toolbox::finder {

struct PlanSheetCheck {
    int entries = 0;  // the entries the import reads once the faults are mended
    // In row order, each in the words of the import or the record file
    // ("Row 5, column C (W/E) is empty").
    std::vector<std::string> faults;
};

PlanSheetCheck checkPlanSheet(const PlanSheet& sheet);

}  // namespace toolbox::finder
