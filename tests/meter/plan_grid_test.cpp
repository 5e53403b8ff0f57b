// SPDX-License-Identifier: GPL-3.0-or-later
// The plan grid the editor shows: design-time grid, New plan labelling, row
// insert and delete.
#include <gtest/gtest.h>

#include "meter/plan_grid.h"

using namespace toolbox::meter;

using namespace toolbox;

namespace {

// The cells of column c, top to bottom.
std::vector<std::string> column(const PlanGrid& grid, int c)
{
    // The rows are read from 0, so the header row's cell is always the first element of the
    // returned list.
    std::vector<std::string> cells;
    for (int r = 0; r < grid.rowCount(); ++r)
        cells.push_back(grid.cell(r, c));
    return cells;
}

// A grid of `rows` rows whose Longitude cells name their original row.
PlanGrid labelledGrid(int rows)
{
    // clear() removes the design-time rows, so the grid holds only the rows appended below, each
    // with the column count that clear leaves.
    PlanGrid grid;
    grid.clear();
    for (int r = 0; r < rows; ++r) {
        grid.appendRow();
        // Row 0 is labelled "r0" like the others, so tests can see whether the header row moves;
        // column 0 stays empty for numberRows to fill.
        grid.setCell(r, 1, "r" + std::to_string(r));
    }
    return grid;
}

}  // namespace

TEST(PlanGrid, StartsAsTheDesignTimeGrid)
{
    const PlanGrid grid;
    // The design-time grid is 40 rows by 9 columns, all empty: the header row 0 and 39 entry rows.
    EXPECT_EQ(grid.rowCount(), 40);
    EXPECT_EQ(grid.columnCount(), 9);
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 9; ++c)
            ASSERT_EQ(grid.cell(r, c), "") << r << "," << c;
    }
}

TEST(PlanGrid, NewPlanLabelsHeaderAndNumbersEntries)
{
    PlanGrid grid;
    // numberRows leaves row 0 for the header and gives entry rows 1..39 their own index, so row 39
    // reads "39".
    grid.numberRows();
    grid.writeHeaders();
    const std::vector<std::string> header = {"NO.", "Longitude", "W/E", "Name", "Freq", "H/V", "22K", "SR", "LO"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid.cell(0, c), header[c]);
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(39, 0), "39");
    EXPECT_EQ(grid.cell(39, 1), "");
}

TEST(PlanGrid, HeadersWidenANarrowGridAndKeepItsCells)
{
    PlanGrid grid = labelledGrid(3);
    // Narrowing to 4 columns drops columns 4..8; writeHeaders must widen back to 9 and keep the
    // cells in columns 0..3.
    grid.setColumnCount(4);
    grid.setCell(2, 3, "SAT");
    grid.writeHeaders();
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.cell(0, 8), "LO");
    EXPECT_EQ(grid.cell(2, 1), "r2");
    EXPECT_EQ(grid.cell(2, 3), "SAT");
    EXPECT_EQ(grid.cell(2, 8), "");
}

TEST(PlanGrid, InsertRowBelowTheSelection)
{
    PlanGrid grid = labelledGrid(8);
    // The new empty row goes in at index 6, pushing r6 and r7 down; numberRows then numbers it 6
    // like any other row.
    grid.insertRowAfter(5);
    grid.numberRows();
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5", "", "r6", "r7"}));
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7", "8"}));

    // With 9 rows, index 8 is the last row; both this call and the one with 100 append, giving 11
    // rows.
    grid.insertRowAfter(8);  // the last row: appended
    grid.insertRowAfter(100);
    EXPECT_EQ(grid.rowCount(), 11);
    EXPECT_EQ(grid.cell(9, 1), "");
    EXPECT_EQ(grid.cell(8, 1), "r7");

    // A negative index puts the new row at 1, below the header, so r0 stays in row 0.
    grid.insertRowAfter(-5);  // never above the header row
    EXPECT_EQ(grid.cell(0, 1), "r0");
    EXPECT_EQ(grid.cell(1, 1), "");
    EXPECT_EQ(grid.columnCount(), 9);
}

TEST(PlanGrid, RemoveRowMovesTheRowsBelowUp)
{
    PlanGrid grid = labelledGrid(8);
    // Removing index 5 drops r5, and numberRows closes the gap in the numbers.
    grid.removeRow(5);
    grid.numberRows();
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r6", "r7"}));
    EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6"}));

    const PlanGrid before = grid;
    // Each of the next three calls must change nothing, which the whole-grid comparison with the
    // copy checks.
    grid.removeRow(0);   // the header row
    // After the earlier removal the grid has 7 rows, indices 0..6, so 7 is one past the end.
    grid.removeRow(7);   // beyond the last row
    grid.removeRow(-1);
    EXPECT_EQ(grid, before);

    PlanGrid smallest = labelledGrid(2);
    // A header plus one entry row is the smallest grid: removing that row is refused and two rows
    // remain.
    smallest.removeRow(1);  // the only entry row stays
    EXPECT_EQ(smallest.rowCount(), 2);
}

TEST(PlanGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    PlanGrid grid = labelledGrid(2);
    const PlanGrid before = grid;
    // Row 2 is one past the last of two rows and column 9 one past the last of nine, so both
    // writes fall outside the grid.
    grid.setCell(2, 0, "x");
    grid.setCell(0, 9, "x");
    grid.setCell(-1, 0, "x");
    EXPECT_EQ(grid, before);
    EXPECT_EQ(grid.cell(5, 1), "");
    EXPECT_EQ(grid.cell(1, 12), "");
}
