// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_grid.h"

#include <algorithm>

namespace toolbox::meter {

PlanGrid::PlanGrid() : m_rows(InitialRows, std::vector<std::string>(PlanColumns::Count)) {}

const std::string& PlanGrid::cell(int row, int column) const
{
    // A function-local static, so the reference returned for an out-of-range cell stays valid
    // after the call returns.
    static const std::string empty;
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return empty;
    return m_rows[row][column];
}

void PlanGrid::setCell(int row, int column, std::string text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    m_rows[row][column] = std::move(text);
}

void PlanGrid::setColumnCount(int columns)
{
    // A negative count becomes 0, and every row is resized so that all rows keep one width;
    // narrowing drops the cells past the new count.
    m_columns = std::max(columns, 0);
    for (auto& row : m_rows)
        row.resize(m_columns);
}

void PlanGrid::appendRow()
{
    m_rows.emplace_back(m_columns);
}

void PlanGrid::clear()
{
    m_rows.clear();
}

void PlanGrid::insertRowAfter(int s)
{
    // Never above the header row.
    const int at = std::min(std::max(s + 1, 1), rowCount());
    // With 40 rows, s = -3 gives at = 1, and s = 39 or 100 gives at = 40, an append; in an empty
    // grid at is 0.
    m_rows.insert(m_rows.begin() + at, std::vector<std::string>(m_columns));
}

void PlanGrid::removeRow(int s)
{
    // The grid keeps its header row and at least one entry row.
    if (s <= 0 || s >= rowCount() || rowCount() <= 2)
        return;
    m_rows.erase(m_rows.begin() + s);
}

void PlanGrid::numberRows()
{
    // Without columns there is no column 0 to write.
    if (m_columns == 0)
        return;
    for (int r = 1; r < rowCount(); ++r)
        m_rows[r][0] = std::to_string(r);
}

void PlanGrid::writeHeaders()
{
    if (m_columns < PlanColumns::Count)
        setColumnCount(PlanColumns::Count);
    // A grid emptied by clear gets its header row here, before the titles are written.
    if (m_rows.empty())
        appendRow();
    for (int c = 0; c < PlanColumns::Count; ++c)
        m_rows[0][c] = PlanColumns::Titles[c];
}

}  // namespace toolbox::meter
