// SPDX-License-Identifier: GPL-3.0-or-later
// Plans and what the one judgement of a meter plan says of them: the
// refusals and questions, each with its row, column and line. The plain
// judgement, the editor's marks, Start, `toolbox meter check` and
// `toolbox plan convert` are all held to this one table.
#pragma once

#include <string>
#include <vector>

namespace toolbox::testing {

using PlanRow = std::vector<std::string>;  // the nine cells, the row number first

struct ExpectedFinding {
    int row;     // 0: the plan as a whole
    int column;  // 0: the row as a whole
    bool refused;
    std::string line;  // as check prints it
    std::string tip = {};  // the editor's tool tip, when it is not the line's reason
};

struct JudgementCase {
    const char* name;
    std::vector<PlanRow> rows;  // below the header row
    std::vector<ExpectedFinding> findings;  // refusals, then questions, each in row and column order
    int channels;
};

inline const PlanRow GoodRow = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};

inline PlanRow rowOf(PlanRow cells, int number)
{
    cells[0] = std::to_string(number);
    return cells;
}

inline const std::vector<JudgementCase>& judgementCases()
{
    static const std::vector<JudgementCase> cases = {
        {"Fine", {GoodRow, {"2", "13.0", "E", "HOT BIRD", "11727", "V", "ON", "27500", "10600"},
                  {"3", "30", "W", "C BAND", "3800", "V", "OFF", "27500", "5150"}},
         {}, 3},
        {"RefusedCells",
         {GoodRow, {"2", "19.2", "", "SAT B", "70000", "H", "OFF", "27500", "9750"},
          {"3", "-4", "E", "SAT C", "11034", "", "ON", "-1", "65536"}},
         {{2, 2, true, "Row 2: W/E is empty"},
          {2, 4, true, "Row 2: Freq 70000 is out of range 0..65535"},
          {3, 1, true, "Row 3: Longitude -4 is out of range 0..3276.7"},
          {3, 5, true, "Row 3: H/V is empty"},
          {3, 7, true, "Row 3: SR -1 is out of range 0..65535"},
          {3, 8, true, "Row 3: LO 65536 is out of range 0..65535"}},
         3},
        {"QuestionedCells",
         {{"1", "abc", "X", "Hot Bird*13", "11l78", "Q", "OFF", "275OO", "9750"},
          {"2", "19.2", "E", "B", "11494", "H", "ON", "22000", "10600"}},
         {{1, 1, false, "Row 1: Longitude \"abc\" is read as 0"},
          {1, 2, false, "Row 1: W/E \"X\" is neither E nor W"},
          {1, 3, false, "Row 1: Name \"Hot Bird*13\" is sent as \"Hot Bird13\""},
          {1, 4, false, "Row 1: Freq \"11l78\" is read as 11"},
          {1, 5, false, "Row 1: H/V \"Q\" is neither H nor V"},
          {1, 7, false, "Row 1: SR \"275OO\" is read as 275"},
          {2, 4, false, "Row 2: Freq 11494 with LO 10600 gives an intermediate frequency of 894 MHz, outside 950..2150"}},
         2},
        // 22K switches the LNB's band; the LO must be the oscillator of that band.
        {"ToneAgainstLo",
         {GoodRow, {"2", "19.2", "E", "B", "11778", "V", "OFF", "27500", "10600"},
          {"3", "19.2", "E", "C", "11000", "V", "OFF", "27500", "10600"},
          {"4", "19.2", "E", "D", "12000", "V", "ON", "27500", "10600"},
          {"5", "19.2", "E", "E", "11494", "H", "ON", "27500", "9750"},
          {"6", "19.2", "E", "F", "11700", "H", "ON", "27500", "10750"},
          {"7", "30", "W", "G", "3800", "V", "ON", "27500", "5150"}},
         {{2, 6, false, "Row 2: 22K OFF selects the low band, whose oscillator is 9750, but LO is 10600"},
          {3, 4, false, "Row 3: Freq 11000 with LO 10600 gives an intermediate frequency of 400 MHz, outside 950..2150"},
          {3, 6, false, "Row 3: 22K OFF selects the low band, whose oscillator is 9750, but LO is 10600"},
          {5, 6, false, "Row 5: 22K ON selects the high band, whose oscillator is 10600, but LO is 9750"},
          {6, 6, false, "Row 6: 22K ON selects the high band, whose oscillator is 11250, but LO is 10750"}},
         7},
        // A row with cells but no Longitude is refused, and the rows after it are judged as well.
        {"RowWithoutLongitude",
         {GoodRow, {"2", "", "E", "X", "11494", "H", "OFF", "27500", "9750"},
          {"3", "19.2", "E", "Y", "11494", "H", "OFF", "27500", "70000"},
          {"4", "19.2", "E", "Z", "11494", "H", "OFF", "abc", "9750"}},
         {{2, 1, true, "Row 2: Longitude is empty"},
          {3, 8, true, "Row 3: LO 70000 is out of range 0..65535"},
          {4, 7, false, "Row 4: SR \"abc\" is read as 0"}},
         1},
        {"EmptyRowBetweenChannels",
         {GoodRow, {"2", "", "", "", "", "", "", "", " "}, rowOf(GoodRow, 3)},
         {{2, 0, true, "Row 2 is empty, but rows after it hold channels", "Row 2 is empty, but rows after it hold channels"}},
         1},
        {"EmptyRowsAfterTheLastChannel", {GoodRow, {"2", "", "", "", "", "", "", "", " "}}, {}, 1},
        {"NoChannels", {{"1", "", "", "", "", "", "", "", ""}}, {{0, 0, true, "The plan has no channels"}}, 0},
    };
    return cases;
}

}  // namespace toolbox::testing
