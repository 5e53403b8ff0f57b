// Checking a meter plan before a build: every faulty cell is listed in the
// words the build uses, in row and column order, and a clean plan passes with
// the count the download would take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meter/plan_grid_check.h"

using namespace toolbox::meter;

using namespace toolbox;

namespace {

using Strings = std::vector<std::string>;

// A grid with the nine column titles in row 0 and then the given rows.
PlanGrid meterGrid(const std::vector<Strings>& rows, int columns = PlanColumns::Count)
{
    PlanGrid grid;
    grid.clear();
    grid.setColumnCount(columns);
    grid.appendRow();
    for (int c = 0; c < columns; ++c)
        grid.setCell(0, c, PlanColumns::Titles[c]);
    for (const Strings& cells : rows) {
        grid.appendRow();
        for (std::size_t c = 0; c < cells.size(); ++c)
            grid.setCell(grid.rowCount() - 1, static_cast<int>(c), cells[c]);
    }
    return grid;
}

const Strings GoodChannel = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};

}  // namespace

TEST(MeterPlanCheck, ListsEveryFaultyCellOfEveryRow)
{
    const PlanGrid grid = meterGrid({
        GoodChannel,
        {"2", "19.2", "", "SAT B", "70000", "H", "OFF", "27500", "9750"},
        GoodChannel,
        {"4", "-4", "E", "SAT C", "11034", "", "ON", "-1", "65536"},
        {"5", "3276.75", "W", "SAT D", "12000", "V", "ON", "22000", "10600"},
    });

    const PlanGridCheck check = checkPlanGrid(grid);

    EXPECT_EQ(check.faults, (Strings{
                                "Row 2: W/E is empty",
                                "Row 2: Freq 70000 is out of range 0..65535",
                                "Row 4: Longitude -4 is out of range 0..3276.7",
                                "Row 4: H/V is empty",
                                "Row 4: SR -1 is out of range 0..65535",
                                "Row 4: LO 65536 is out of range 0..65535",
                                "Row 5: Longitude 3276.75 is out of range 0..3276.7",  // 32767.5 rounds to 32768
                            }));
    EXPECT_EQ(check.channels, 5);
}

TEST(MeterPlanCheck, RefusesWhatTheBuildRefusesAsAWhole)
{
    struct Case {
        const char* name;
        PlanGrid grid;
        Strings faults;
        int channels;
    };
    std::vector<Strings> tooMany(230, GoodChannel);
    const Strings emptyRow = {"3", "", "", "", "", "", "", "", " "};  // as the editor saves it
    const Strings noLongitude = {"3", "", "E", "X", "1", "H", "ON", "1", "1"};
    const Case cases[] = {
        {"FewerColumns", meterGrid({{"1", "19.2", "E", "X", "11494"}}, 5), {"The plan has 5 columns; a channel needs 9"}, 0},
        {"NoChannels", meterGrid({}), {"The plan has no channels"}, 0},
        {"MoreThan229", meterGrid(tooMany), {"The plan has more than 229 channels; the meter holds 229"}, 230},
        // The conversion ends at an empty Longitude cell: nothing after it may be left out unsaid.
        {"EmptyRowBetweenChannels", meterGrid({GoodChannel, GoodChannel, emptyRow, emptyRow, GoodChannel}),
         {"Row 3 is empty, but rows after it hold channels"}, 2},
        {"EmptyFirstRow", meterGrid({emptyRow, GoodChannel}), {"Row 1 is empty, but rows after it hold channels"}, 0},
        {"RowWithoutLongitude", meterGrid({GoodChannel, GoodChannel, emptyRow, noLongitude}),
         {"Row 4: Longitude is empty"}, 2},
        {"EmptyRowsAfterTheLastChannel", meterGrid({GoodChannel, GoodChannel, emptyRow, emptyRow}), {}, 2},
        {"Clean", meterGrid({GoodChannel}), {}, 1},
    };
    for (const Case& c : cases) {
        const PlanGridCheck check = checkPlanGrid(c.grid);
        EXPECT_EQ(check.faults, c.faults) << c.name;
        EXPECT_EQ(check.channels, c.channels) << c.name;
    }
}
