// Importing the plan from a workbook file: the "ImportPlan" button's chosen
// workbook, or "Plan.xls" beside the program before every download.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "finder/finder_plan.h"
#include "finder/plan_import.h"

namespace toolbox {

constexpr const char* PlanWorkbookFileName = "Plan.xls";

// Empties the plan first, then reads the workbook's sheet "Sheet1" into it;
// the message says why the workbook or a row of it could not be imported.
std::optional<std::string> importPlanWorkbook(const std::filesystem::path& workbook, FinderPlan& plan,
                                              const ImportProgress& progress = {});

}  // namespace toolbox
