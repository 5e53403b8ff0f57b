// SPDX-License-Identifier: GPL-3.0-or-later
// What liborcus 0.17 does not hand on from the plan sheet of an OpenDocument
// workbook: a row stored once for several identical rows
// (table:number-rows-repeated; it skips the copies), and the saved result of
// a formula when that is a text or an error (it gives numbers only).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolbox::finder {

struct OdsFormulaResult {
    enum class Kind { Text, Error, None };
    Kind kind = Kind::None;
    std::string text;  // UTF-8: the text result, or the error as shown ("#DIV/0!")
};

struct OdsTableScan {
    // Rows from 1: a row and how many times it stands (2 or more).
    std::vector<std::pair<int, int>> repeatedRows;
    // The formula cells of columns A..H by (row, column), both from 1.
    std::map<std::pair<int, int>, OdsFormulaResult> formulaResults;
};

// `content` is the whole .ods file; the table is the first whose name is
// `sheetName` without regard to case. Throws what liborcus throws on a
// broken zip or XML.
OdsTableScan scanOdsTable(std::string_view content, std::string_view sheetName);

}  // namespace toolbox::finder
