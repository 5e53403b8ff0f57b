// SPDX-License-Identifier: GPL-3.0-or-later
// The meter tool's plan: the plan editor's grid of text cells, one channel per
// row. Row 0 is the header row, entries start at row 1. Cells hold single-byte
// (Latin-1) text exactly as loaded or typed.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace toolbox::meter {

// The nine columns of a meter plan, as the editor labels and sizes them.
struct PlanColumns {
    static constexpr int Count = 9;
    static constexpr int Longitude = 1;
    static constexpr int Hemisphere = 2;
    static constexpr int Name = 3;
    static constexpr int Frequency = 4;
    static constexpr int Polarisation = 5;
    static constexpr int Tone = 6;
    static constexpr int SymbolRate = 7;
    static constexpr int Lo = 8;

    static constexpr std::array<const char*, Count> Titles = {"NO.", "Longitude", "W/E", "Name", "Freq",
                                                              "H/V", "22K",       "SR",  "LO"};
    static constexpr std::array<int, Count> WidthsTwips = {450, 1000, 450, 2800, 800, 450, 450, 800, 800};
    static constexpr std::array<bool, Count> Centred = {false, true, true, false, false,
                                                        true,  false, false, false};
};

class PlanGrid {
public:
    static constexpr int InitialRows = 40;

    // A new grid: 40 rows of nine empty cells.
    PlanGrid();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }

    // A cell outside the grid reads as empty; writing one outside is ignored.
    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    void setColumnCount(int columns);
    void appendRow();
    void clear();  // no rows left; the column count stays

    // A new empty row below row s (appended when s is the last row or beyond).
    void insertRowAfter(int s);
    // Removes entry row s; the header row and the last entry row stay.
    void removeRow(int s);

    // The layout step's numbering: column 0 of row r holds r, for every entry row.
    void numberRows();
    // Row 0 gets the nine column titles; a narrower grid is first widened to nine.
    void writeHeaders();

    bool operator==(const PlanGrid&) const = default;

private:
    int m_columns = PlanColumns::Count;
    std::vector<std::vector<std::string>> m_rows;
};

}  // namespace toolbox::meter
