// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet the plan is read from, as the import sees it: cells addressed
// by 1-based row and column, each a number, a text or empty. Texts are
// single-byte Latin-1, as the plan is.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "problem/problem.h"

namespace toolbox::finder {

using SheetCell = std::variant<std::monostate, double, std::string>;

class PlanSheet {
public:
    virtual ~PlanSheet() = default;
    // Rows and columns count from 1; a cell outside the used area is empty.
    virtual SheetCell cell(int row, int column) const = 0;
    // The plan's entries in the whole sheet where the sheet holds only its
    // first rows (the reader's answer); otherwise they are counted row by row.
    virtual std::optional<int> entryCount() const { return std::nullopt; }
};

// A workbook's plan sheet, or why there is none.
struct OpenedPlanSheet {
    std::unique_ptr<PlanSheet> sheet;   // closes the workbook when destroyed
    std::optional<Problem> problem;     // why there is no sheet
};

}  // namespace toolbox::finder
