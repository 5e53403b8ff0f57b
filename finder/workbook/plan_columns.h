// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of a workbook's plan sheet that the import reads: columns B..H
// from row 2 on. A cell there must never read as empty when it holds
// something, so the readers refuse such cells, named by their place.
#pragma once

#include <string>

#include "finder/plan_import.h"

namespace toolbox::finder {

constexpr int FirstPlanColumn = 2;  // B
constexpr int LastPlanColumn = 8;   // H

inline bool inPlanColumns(int row, int column)
{
    return row >= FirstPlanRow && column >= FirstPlanColumn && column <= LastPlanColumn;
}

// "row 2, column G", as a refusal after the workbook's name goes on.
inline std::string cellPlace(int row, int column)
{
    return "row " + std::to_string(row) + ", column " + static_cast<char>('A' + column - 1);
}

}  // namespace toolbox::finder
