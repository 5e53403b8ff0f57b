// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan sheet, as the readers read it, the import and the check
// take it and the writer writes it: the sheet "Sheet1", titles in row 1,
// entry r in row r + 2, the entry's number in column A (never read) and the
// entry in columns B..H.
#pragma once

#include <array>
#include <string>

namespace toolbox::finder {

constexpr const char* PlanSheetName = "Sheet1";
constexpr int FirstPlanRow = 2;  // entry 0; row 1 holds the titles

// Columns, counted from 1 as the sheet's cells are.
struct PlanColumn {
    static constexpr int Number = 1;        // A: the entry's number, never read
    static constexpr int Longitude = 2;     // B: degrees
    static constexpr int Hemisphere = 3;    // C: W/E, a text
    static constexpr int Name = 4;          // D: a text
    static constexpr int Frequency = 5;     // E: MHz
    static constexpr int Polarisation = 6;  // F: H/V, a text
    static constexpr int SymbolRate = 7;    // G: kS/s
    static constexpr int Lo = 8;            // H: MHz
    static constexpr int Count = 8;         // A..H
};

// What a numeric column's field holds for one unit of the column: the
// longitude is stored in tenths of a degree.
constexpr double planColumnScale(int column)
{
    return column == PlanColumn::Longitude ? 10 : 1;
}

// Row 1 as the writer gives it, column A first.
constexpr std::array<const char*, PlanColumn::Count> PlanColumnTitles = {"NO.",  "Longitude", "W/E", "Name",
                                                                         "Freq", "H/V",       "SR",  "LO"};

// The columns whose values are texts: a number there is read as its text.
constexpr bool isPlanTextColumn(int column)
{
    return column == PlanColumn::Hemisphere || column == PlanColumn::Name || column == PlanColumn::Polarisation;
}

// The cells the import reads: columns B..H from row 2 on. A cell there must
// never read as empty when it holds something, so the readers refuse such
// cells, named by their place.
constexpr bool inPlanColumns(int row, int column)
{
    return row >= FirstPlanRow && column >= PlanColumn::Longitude && column <= PlanColumn::Lo;
}

// "row 2, column G", as a refusal after the workbook's name goes on.
inline std::string cellPlace(int row, int column)
{
    return "row " + std::to_string(row) + ", column " + static_cast<char>('A' + column - 1);
}

}  // namespace toolbox::finder
