// SPDX-License-Identifier: GPL-3.0-or-later
// The plan workbook's names and kinds, and "Download"'s plan workbook beside
// the program: "Plan.xls" as ever, or, when there is none, the one
// "Plan.xlsx" or "Plan.ods" that is there.
#pragma once

#include <filesystem>

#include "problem/result.h"

namespace toolbox::finder {

constexpr const char* PlanWorkbookFileName = "Plan.xls";
constexpr const char* PlanXlsxFileName = "Plan.xlsx";
constexpr const char* PlanOdsFileName = "Plan.ods";

// The "ImportPlan" dialog's choice of files, "description|pattern|..." with
// the patterns of one entry separated by ";".
constexpr const char* PlanWorkbookFilter = "Workbooks (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|"
                                           "Excel 97-2003 (*.xls)|*.xls|"
                                           "Excel (*.xlsx)|*.xlsx|"
                                           "OpenDocument (*.ods)|*.ods";

// The one to import. Refuses when there is no workbook
// (DownloadWorkbookMissing), and when both "Plan.xlsx" and "Plan.ods" are
// there without "Plan.xls" (DownloadWorkbookAmbiguous): which of them holds
// the plan the user means cannot be told.
Result<std::filesystem::path> chooseDownloadWorkbook(const std::filesystem::path& programDir);

}  // namespace toolbox::finder
