// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_plan_sheet.h"

#include "finder/plan_sheet_layout.h"

namespace toolbox::finder {

void StoredPlanSheet::set(int row, int column, SheetCell value)
{
    // Only columns A..H are ever read: a sheet of thousands of repeated
    // columns would otherwise be stored cell by cell.
    if (column > PlanColumn::Lo)
        return;
    if (std::holds_alternative<std::monostate>(value))
        m_cells.erase({row, column});
    else
        m_cells[{row, column}] = std::move(value);
}

void StoredPlanSheet::repeatRow(int row, int count)
{
    if (count > 1)
        m_repeats[row] = row + count - 1;
}

SheetCell StoredPlanSheet::cell(int row, int column) const
{
    // The repeated row this one is a copy of, if any; repeats never overlap.
    if (auto after = m_repeats.upper_bound(row); after != m_repeats.begin()) {
        const auto& [first, last] = *std::prev(after);
        if (row <= last)
            row = first;
    }
    const auto found = m_cells.find({row, column});
    return found == m_cells.end() ? SheetCell{} : found->second;
}

}  // namespace toolbox::finder
