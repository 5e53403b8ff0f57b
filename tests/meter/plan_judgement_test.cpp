// SPDX-License-Identifier: GPL-3.0-or-later
// The one judgement of a meter plan: every cell the build refuses and every
// value it takes but that looks wrong, in every row that holds text, and the
// count of the channels the download would take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/meter_problem_message.h"
#include "meter/meter_plan.h"
#include "meter/plan_judgement.h"
#include "plan_judgement_cases.h"
#include "problem_text.h"
#include "temp_dir.h"

using namespace toolbox::meter;
using toolbox::testing::writeFile;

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

// A cell and what is said of it, without the row.
struct CellNote {
    int row = 0;
    int column = 0;
    std::string reason;

    bool operator==(const CellNote&) const = default;
};

const Strings GoodChannel = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};

}  // namespace

// Every case of the shared table: the judgement, and the first refusal as
// the build gives it.
TEST(MeterPlanJudgement, JudgesEveryCellOfEveryRowThatHoldsText)
{
    for (const toolbox::testing::JudgementCase& c : toolbox::testing::judgementCases()) {
        const PlanGrid grid = meterGrid(c.rows);
        const PlanJudgement judgement = judgePlan(grid);
        std::vector<toolbox::testing::ExpectedFinding> found;
        for (const auto* findings : {&judgement.refusals, &judgement.questions}) {
            for (const PlanFinding& f : *findings) {
                found.push_back({f.row, f.column, f.verdict == Verdict::Refused, problemMessage(f.problem)});
                EXPECT_EQ(f.value, f.column > 0 ? grid.cell(f.row, f.column) : "") << c.name;
            }
        }
        ASSERT_EQ(found.size(), c.findings.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].row, c.findings[i].row) << c.name << " " << i;
            EXPECT_EQ(found[i].column, c.findings[i].column) << c.name << " " << i;
            EXPECT_EQ(found[i].refused, c.findings[i].refused) << c.name << " " << i;
            EXPECT_EQ(found[i].line, c.findings[i].line) << c.name << " " << i;
        }
        EXPECT_EQ(judgement.channels, c.channels) << c.name;

        MeterPlan plan;
        plan.grid = grid;
        const auto factory = std::filesystem::path(::testing::TempDir()) / "Tv3ovl.dll";
        writeFile(factory, std::vector<std::uint8_t>(FactoryImageFile::FileSize, 0));
        Image image{};
        const auto refusal = messageOf(plan.buildImage(FactoryImageFile(factory), image));
        if (judgement.refusals.empty())
            EXPECT_EQ(refusal, std::nullopt) << c.name;
        else
            EXPECT_EQ(refusal, problemMessage(judgement.refusals.front().problem)) << c.name;
    }
}

TEST(MeterPlanJudgement, RefusesWhatTheBuildRefusesAsAWhole)
{
    std::vector<Strings> tooMany(230, GoodChannel);
    const PlanJudgement fewerColumns = judgePlan(meterGrid({{"1", "19.2", "E", "X", "11494"}}, 5));
    EXPECT_EQ(meterFindingLines(fewerColumns.refusals), Strings{"The plan has 5 columns; a channel needs 9"});
    const PlanJudgement more = judgePlan(meterGrid(tooMany));
    EXPECT_EQ(meterFindingLines(more.refusals), Strings{"The plan has 230 channels; the meter holds 229"});
    EXPECT_EQ(more.channels, 230);
    tooMany.pop_back();
    EXPECT_TRUE(judgePlan(meterGrid(tooMany)).refusals.empty());
}

TEST(MeterPlanJudgement, AsksAboutValuesTheBuildTakesButAnInstallerWouldQuestion)
{
    struct Case {
        Strings cells;  // one channel row
        std::vector<CellNote> questions;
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
        std::vector<CellNote> questions;
        for (const PlanFinding& question : judgePlan(grid).questions)
            questions.push_back({question.row, question.column, meterFindingReason(question.problem)});
        EXPECT_EQ(questions, c.questions) << c.cells[4];
    }
}
