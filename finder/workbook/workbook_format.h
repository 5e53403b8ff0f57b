// SPDX-License-Identifier: GPL-3.0-or-later
// Which kind of workbook a file holds, told by its content and not by its
// name: a plan saved as .xlsx and renamed to .xls is still read.
#pragma once

#include <string_view>

namespace toolbox::finder {

enum class WorkbookFormat {
    Unknown,
    Xls,   // Excel 97-2003, an OLE2 compound file
    Xlsx,  // Excel, a zip of XML parts
    Ods,   // OpenDocument spreadsheet, a zip of XML parts
};

// `content` is the whole file: a zip is only known by the parts it holds.
WorkbookFormat workbookFormat(std::string_view content);

}  // namespace toolbox::finder
