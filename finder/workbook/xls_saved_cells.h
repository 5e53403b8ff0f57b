// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of an Excel 97-2003 sheet that FreeXL 1.0.6 reads as empty: the
// results saved with formulas (FORMULA records, a text result in the STRING
// record after it), and boolean and error constants (BOOLERR records). No
// library in Debian reads the results an .xls saves with its formulas, so
// they are read here from the workbook stream's BIFF8 records, whose layouts
// the Excel binary file format documentation gives. LibreOffice (7.4) saves
// a text result as the number 0: a formula whose last step makes a text (a
// text constant, "&", a text function) is told by its tokens.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "finder/plan_sheet.h"
#include "problem/problem.h"

namespace toolbox::finder {

struct XlsSavedCell {
    enum class Kind {
        Value,          // a number, boolean (1 or 0) or text: `value`
        FormulaError,   // a formula whose result is an error: `error` says which
        ErrorConstant,  // an error typed into the cell
        Unreadable,     // a text result whose STRING record is missing or cut off
        TextNotSaved,   // a formula of a text result, saved as a number
    };
    Kind kind = Kind::Value;
    SheetCell value;
    std::string error;     // "#DIV/0!", "#N/A", ...
    bool formula = false;  // a formula's result, not a constant
};

struct XlsSavedCells {
    // By (row, column), both from 1.
    std::map<std::pair<int, int>, XlsSavedCell> cells;
    // Why the stream could not be walked (WorkbookDamaged, without its file);
    // the cells then are not complete.
    std::optional<Problem> problem;
};

// `workbookStream` is the compound file's "Workbook" stream; the sheet is the
// first whose name is `sheetName` without regard to case (none: no cells).
XlsSavedCells xlsSavedCells(std::span<const std::uint8_t> workbookStream, std::string_view sheetName);

}  // namespace toolbox::finder
