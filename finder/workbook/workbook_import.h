// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a plan workbook in the calling process, with the libraries that
// parse it: the reader program's work. Only the reader program, the fuzz
// targets and the tests use it; the tools read workbooks through the reader
// program (readPlanWorkbook, importPlanWorkbook), apart from themselves.
// Excel 97-2003 (.xls), Excel (.xlsx) and OpenDocument (.ods) workbooks are
// read, each as its content says, whatever its name.
#pragma once

#include <filesystem>

#include "finder/finder_plan.h"
#include "finder/plan_import.h"
#include "finder/workbook/xls_plan_sheet.h"

namespace toolbox::finder {

// The sheet "Sheet1" of the workbook, or why there is none, read in this
// process.
OpenedPlanSheet openPlanWorkbookInProcess(const std::filesystem::path& workbook);

// The same for the workbook's bytes as read already; `workbook` names it in
// the refusals.
OpenedPlanSheet openPlanWorkbookContentInProcess(const std::filesystem::path& workbook, const std::string& content);

// Empties the plan first, then reads the workbook's sheet "Sheet1" into it
// in this process; the problem says why the workbook or a row of it could
// not be imported.
Result<> importPlanWorkbookInProcess(const std::filesystem::path& workbook, FinderPlan& plan,
                                                       const ImportProgress& progress = {});

}  // namespace toolbox::finder
