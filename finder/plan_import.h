// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the finder's plan from its worksheet (laid out as plan_sheet_layout.h
// says).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finder/finder_plan.h"
#include "finder/plan_sheet.h"
#include "finder/plan_sheet_layout.h"
#include "problem/result.h"

namespace toolbox::finder {

// Receives the number of channels mod 100 after every entry and 0 when the import ends.
using ImportProgress = std::function<void(int)>;

// Replaces the plan with the sheet's: row 2 always, then every row up to the
// first one whose column B is empty. A plan of more entries than the finder
// holds is refused with its count, and nothing is imported. A row that cannot
// be converted ends the import with its problem, naming its row and column;
// the plan then holds the entries completed before it.
Result<> importPlanSheet(const PlanSheet& sheet, FinderPlan& plan,
                                           const ImportProgress& progress = {});

// One sheet row as a channel, with every cell the channel cannot take, in
// column order (PlanCellRefused). The value of such a cell stays 0.
struct PlanRowConversion {
    StoredChannel channel;
    std::vector<Problem> faults;
};
PlanRowConversion convertPlanRow(const PlanSheet& sheet, int row);

// Whether the plan goes on after `row`: the next row's column B is not empty.
bool planGoesOnAfter(const PlanSheet& sheet, int row);

// The entries of the sheet's plan: row 2, and the rows after it up to the
// first one whose column B is empty.
int planEntryCount(const PlanSheet& sheet);

// The refusal of a plan longer than the finder holds (PlanTooManyEntries),
// or nothing.
std::optional<Problem> entryCountFault(int entries);

// The shortest text that reads back as the same number, never with an
// exponent, as a text cell would hold it: 13 as "13", 19.2 as "19.2", -0 as "0".
std::string fixedNumberText(double number);

}  // namespace toolbox::finder
