// SPDX-License-Identifier: GPL-3.0-or-later
// Plan channels as rows of the meter's plan grid: the text plan file written
// from them, rows inserted into a plan, and a grid's rows read back.
#include <gtest/gtest.h>

#include "meter/plan_grid_channels.h"
#include "meter/plan_text_file.h"
#include "temp_dir.h"
#include "two_channels.h"

using namespace toolbox;
using namespace toolbox::meter;
using namespace toolbox::testing;

namespace {

std::vector<std::string> row(const PlanGrid& grid, int r)
{
    std::vector<std::string> cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells.push_back(grid.cell(r, c));
    return cells;
}

}  // namespace

TEST(PlanGridChannels, TextPlanIsWrittenAsTheEditorSavesIt)
{
    TempDir dir;
    ASSERT_TRUE(writePlanTextFile(dir / "plan.txt", planGridOf(TwoChannels)).ok());
    const auto bytes = readFile(dir / "plan.txt");
    // Worked by hand: the header, one numbered line a channel, one space after
    // each line's last field, CR LF between lines and none at the end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
              "1,13.0,E,Testsat 10719V,10719,V,OFF,27500,9750 \r\n"
              "2,5.0,W,Sky M\xe9xico 11778H,11778,H,ON,27500,10600 ");
}

TEST(PlanGridChannels, InsertedRowsFollowTheSelectedRowAndAreRenumbered)
{
    PlanGrid grid = planGridOf(TwoChannels);  // header and rows 1, 2
    const PlanChannel added = {"19.2", 'E', "Astra 11494H", 11494, 'H', false, 22000, 9750};
    insertChannels(grid, 1, std::vector{added, added});
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(row(grid, 1)[3], "Testsat 10719V");
    EXPECT_EQ(row(grid, 2), (std::vector<std::string>{"2", "19.2", "E", "Astra 11494H", "11494", "H", "OFF",
                                                      "22000", "9750"}));
    EXPECT_EQ(row(grid, 3)[0], "3");
    EXPECT_EQ(row(grid, 4), (std::vector<std::string>{"4", "5.0", "W", "Sky M\xe9xico 11778H", "11778", "H", "ON",
                                                      "27500", "10600"}));

    insertChannels(grid, 99, std::vector{added});  // beyond the last row: appended
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(row(grid, 5)[0], "5");
    EXPECT_EQ(row(grid, 5)[3], "Astra 11494H");
    EXPECT_EQ(filledRows(grid), 5);
}

TEST(PlanGridChannels, GridRowsReadBackUpToTheFirstEmptyLongitude)
{
    PlanGrid grid = planGridOf(TwoChannels);
    EXPECT_EQ(planChannelsOf(grid), TwoChannels);
    grid.setCell(2, PlanColumns::Frequency, "11778.5 ");  // read as the build reads it: halves to even
    grid.setCell(2, PlanColumns::Tone, "on");               // anything but "OFF" is on
    grid.insertRowAfter(1);                                 // an empty row ends the plan
    std::vector<PlanChannel> channels = planChannelsOf(grid);
    ASSERT_EQ(channels.size(), 1u);
    grid.removeRow(2);
    channels = planChannelsOf(grid);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].frequency, 11778);
    EXPECT_TRUE(channels[1].tone);
}
