// SPDX-License-Identifier: GPL-3.0-or-later
// A plan sheet's columns A..H read into memory, for readers that are handed cells one
// by one. A row stored once for several identical rows (as OpenDocument may
// write them) reads as each of them.
#pragma once

#include <map>
#include <utility>

#include "finder/plan_sheet.h"

namespace toolbox::finder {

class StoredPlanSheet : public PlanSheet {
public:
    // Rows and columns count from 1; an empty cell is not stored, nor a cell
    // right of column H.
    void set(int row, int column, SheetCell value);
    // Rows row + 1 .. row + count - 1 read as `row`.
    void repeatRow(int row, int count);

    SheetCell cell(int row, int column) const override;

private:
    std::map<std::pair<int, int>, SheetCell> m_cells;
    std::map<int, int> m_repeats;  // first row -> last row that reads as it
};

}  // namespace toolbox::finder
