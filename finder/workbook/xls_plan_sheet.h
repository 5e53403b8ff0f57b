// SPDX-License-Identifier: GPL-3.0-or-later
// The plan sheet "Sheet1" of an Excel 97-2003 workbook (.xls), read with
// FreeXL, so that no spreadsheet application is needed.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "finder/plan_sheet.h"
#include "finder/plan_sheet_layout.h"
#include "finder/workbook/xls_saved_cells.h"

namespace toolbox::finder {

// The first cell of the plan's columns without a value to read, refused as
// WorkbookCellWithoutValue without its file: an error, or a text result that
// cannot be read, would otherwise import as an empty cell or as 0. A
// formula's number in a text column (C, D, F) is the text of its number,
// except a 0, which stands for a text result that was not saved.
std::optional<Problem> xlsCellWithoutValue(const XlsSavedCells& saved);

// `content` is the whole file, as read; `workbook` names it in the refusals.
OpenedPlanSheet openXlsPlanSheet(const std::filesystem::path& workbook, std::string_view content);

}  // namespace toolbox::finder
