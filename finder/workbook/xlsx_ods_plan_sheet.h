// SPDX-License-Identifier: GPL-3.0-or-later
// The plan sheet "Sheet1" of an Excel (.xlsx) or OpenDocument (.ods)
// workbook, read with liborcus, so that no spreadsheet application is needed.
#pragma once

#include <filesystem>
#include <string_view>

#include "finder/workbook/workbook_format.h"
#include "finder/plan_sheet.h"

namespace toolbox::finder {

// `content` is the whole file, of the given format (.xlsx or .ods); the path
// only names the workbook in messages.
OpenedPlanSheet readXlsxOdsPlanSheet(const std::filesystem::path& workbook, WorkbookFormat format,
                                     std::string_view content);

}  // namespace toolbox::finder
