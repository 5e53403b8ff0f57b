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

TEST(MeterPlanCheck, AsksAboutValuesTheBuildTakesButAnInstallerWouldQuestion)
{
    struct Case {
        Strings cells;  // one channel row
        std::vector<PlanCellNote> questions;
    };
    const Case cases[] = {
        {GoodChannel, {}},
        {{"1", "19.2", "E", "A", "11l78", "H", "OFF", "27500", "9750"},
         {{1, PlanColumns::Frequency, "Freq \"11l78\" is read as 11"}}},
        {{"1", "abc", "X", "A", "", "Q", "OFF", "275OO", "9750"},
         {{1, PlanColumns::Longitude, "Longitude \"abc\" is read as 0"},
          {1, PlanColumns::Hemisphere, "W/E \"X\" is neither E nor W"},
          {1, PlanColumns::Frequency, "Freq is empty and is read as 0"},
          {1, PlanColumns::Polarisation, "H/V \"Q\" is neither H nor V"},
          {1, PlanColumns::SymbolRate, "SR \"275OO\" is read as 275"}}},
        // Lower case letters go out as they are: the meter knows upper case.
        {{"1", "19.2", "e", "A", "11494", "h", "OFF", "27500", "9750"},
         {{1, PlanColumns::Hemisphere, "W/E \"e\" is neither E nor W"},
          {1, PlanColumns::Polarisation, "H/V \"h\" is neither H nor V"}}},
        {{"1", "19.2", "E", "A", "0", "H", "OFF", "27500", "9750"}, {{1, PlanColumns::Frequency, "Freq is 0"}}},
        {{"1", "19.2", "E", "A", "11494", "H", "ON", "22000", "10600"},
         {{1, PlanColumns::Frequency,
           "Freq 11494 with LO 10600 gives an intermediate frequency of 894 MHz, outside 950..2150"}}},
        {{"1", "19.2", "E", "A", "12751", "H", "ON", "22000", "10600"},
         {{1, PlanColumns::Frequency,
           "Freq 12751 with LO 10600 gives an intermediate frequency of 2151 MHz, outside 950..2150"}}},
        // The edges of the intermediate frequency, and a C-band LO above the frequency.
        {{"1", "19.2", "E", "A", "11550", "H", "ON", "22000", "10600"}, {}},
        {{"1", "19.2", "E", "A", "12750", "H", "ON", "22000", "10600"}, {}},
        {{"1", "30", "W", "A", "3800", "V", "OFF", "27500", "5150"}, {}},
        // Refused cells are not asked about, nor what depends on them.
        {{"1", "19.2", "", "A", "70000x", "H", "OFF", "27500", "9750"}, {}},
        {{"1", "19.2", "E", "A", "11494", "H", "OFF", "27500", "70000"}, {}},
    };
    for (const Case& c : cases) {
        const PlanGrid grid = meterGrid({c.cells});
        EXPECT_EQ(questionPlanGrid(grid), c.questions) << c.cells[4];
    }
}

TEST(MeterPlanCheck, AsksOnlyAboutTheRowsTheBuildConverts)
{
    const PlanGrid grid = meterGrid({
        GoodChannel,
        {"2", "19.2", "E", "A", "11494", "H", "OFF", "27500", "97S0"},
        {"3", "", "E", "A", "1", "H", "OFF", "1", "1"},
        {"4", "x", "E", "A", "1", "H", "OFF", "1", "1"},
    });
    const std::vector<PlanCellNote> questions = questionPlanGrid(grid);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questionLine(questions[0]), "Row 2: LO \"97S0\" is read as 97");
    // Rows past the first empty Longitude are refused, not asked about.
    EXPECT_EQ(checkPlanGrid(grid).faults, std::vector<std::string>{"Row 3: Longitude is empty"});
}
