// SPDX-License-Identifier: GPL-3.0-or-later
// Importing the plan from a workbook file: the "ImportPlan" button's chosen
// workbook, or the plan workbook beside the program before every download.
// Excel 97-2003 (.xls), Excel (.xlsx) and OpenDocument (.ods) workbooks are
// read, each as its content says, whatever its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "finder/finder_plan.h"
#include "finder/plan_import.h"
#include "finder/workbook/xls_plan_sheet.h"

namespace toolbox::finder {

constexpr const char* PlanWorkbookFileName = "Plan.xls";

// The "ImportPlan" dialog's choice of files, "description|pattern|..." with
// the patterns of one entry separated by ";".
constexpr const char* PlanWorkbookFilter = "Workbooks (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|"
                                           "Excel 97-2003 (*.xls)|*.xls|"
                                           "Excel (*.xlsx)|*.xlsx|"
                                           "OpenDocument (*.ods)|*.ods";

// The sheet "Sheet1" of the workbook, or why there is none, read in this
// process: the reader program's work (the tools read workbooks through it,
// with readPlanWorkbook).
OpenedPlanSheet openPlanWorkbook(const std::filesystem::path& workbook);

// The same for the workbook's bytes as read already; `workbook` names it in
// the messages.
OpenedPlanSheet openPlanWorkbookContent(const std::filesystem::path& workbook, const std::string& content);

// Empties the plan first, then reads the workbook's sheet "Sheet1" into it
// in this process; the message says why the workbook or a row of it could
// not be imported.
std::optional<std::string> importPlanWorkbook(const std::filesystem::path& workbook, FinderPlan& plan,
                                              const ImportProgress& progress = {});

}  // namespace toolbox::finder
