// The plan sheet "Sheet1" of an Excel 97-2003 workbook (.xls), read with
// FreeXL, so that no spreadsheet application is needed.
#pragma once

#include <filesystem>

#include "finder/plan_sheet.h"

namespace toolbox::finder {

constexpr const char* PlanSheetName = "Sheet1";

OpenedPlanSheet openXlsPlanSheet(const std::filesystem::path& workbook);

}  // namespace toolbox::finder
