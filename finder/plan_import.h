// Reading the finder's plan from its worksheet. Row 1 holds titles, entry r is
// row r + 2, column A is never read, columns B..H hold longitude (degrees),
// W/E, name, frequency (MHz), H/V, symbol rate (kS/s) and LO (MHz).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "finder/finder_plan.h"
#include "finder/plan_sheet.h"

namespace toolbox {

// Receives PlanCount mod 100 after every entry and 0 when the import ends.
using ImportProgress = std::function<void(int)>;

// Replaces the plan with the sheet's: row 2 always, then every row up to the
// first one whose column B is empty. A row that cannot be converted ends the
// import with a message naming its row and column; PlanCount then counts the
// entries completed before it.
std::optional<std::string> importPlanSheet(const PlanSheet& sheet, FinderPlan& plan,
                                           const ImportProgress& progress = {});

}  // namespace toolbox
