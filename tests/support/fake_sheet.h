// SPDX-License-Identifier: GPL-3.0-or-later
// A plan sheet in memory for the import's tests: cells by (row, column), both
// from 1, and a log of every read.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "finder/plan_sheet.h"

namespace toolbox::testing {

using namespace toolbox::finder;

class FakeSheet : public PlanSheet {
public:
    // Puts columns B..H of `row`.
    void setRow(int row, std::vector<SheetCell> columnsBToH)
    {
        for (std::size_t k = 0; k < columnsBToH.size(); ++k)
            cells[{row, static_cast<int>(k) + 2}] = columnsBToH[k];
    }
    SheetCell cell(int row, int column) const override
    {
        reads.emplace_back(row, column);
        const auto found = cells.find({row, column});
        return found == cells.end() ? SheetCell{} : found->second;
    }

    std::map<std::pair<int, int>, SheetCell> cells;
    mutable std::vector<std::pair<int, int>> reads;
};

}  // namespace toolbox::testing
