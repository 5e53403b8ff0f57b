// SPDX-License-Identifier: GPL-3.0-or-later
// The plan sheet "Sheet1" of an Excel 97-2003 workbook (.xls), read with
// FreeXL, so that no spreadsheet application is needed.
#pragma once

#include <filesystem>
#include <string_view>

#include "finder/plan_sheet.h"

namespace toolbox::finder {

constexpr const char* PlanSheetName = "Sheet1";

// `content` is the whole file, as read; `workbook` names it in the messages.
OpenedPlanSheet openXlsPlanSheet(const std::filesystem::path& workbook, std::string_view content);

}  // namespace toolbox::finder
