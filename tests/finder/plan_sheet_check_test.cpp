// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a finder plan sheet before an import: every faulty cell is listed
// in the words the import uses, in row and column order, with every frequency
// the records cannot hold, and a clean sheet passes with its entry count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem_text.h"
#include "fake_sheet.h"
#include "finder/plan_sheet_check.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Strings = std::vector<std::string>;

std::vector<SheetCell> goodEntry()
{
    return {19.2, std::string("E"), std::string("TEST"), 11778.0, std::string("V"), 27500.0, 9750.0};
}

}  // namespace

TEST(FinderPlanCheck, ListsEveryFaultyCellAndEveryFrequencyTheRecordsCannotHold)
{
    FakeSheet sheet;
    sheet.setRow(2, goodEntry());
    sheet.setRow(3, {std::string("abc"), std::string(""), std::string("X"), 11778.0, std::string("H"), 70000.0,
                     9750.0});
    sheet.setRow(4, {13.0, std::string("E"), std::string("BIG"), 40000.0, std::string("V"), 27500.0, 9750.0});
    sheet.setRow(5, goodEntry());
    sheet.setRow(6, {3276.8, std::string("W"), std::string("Y"), -1.0, std::string(""), 27500.0, 65535.5});
    // Row 7 is empty: the plan ends; row 8's fault is not part of it.
    sheet.setRow(8, {1.0, std::string(""), std::string("Z"), 1.0, std::string("H"), 1.0, 1.0});

    const PlanSheetCheck check = checkPlanSheet(sheet);

    EXPECT_EQ(messagesOf(check.faults), (Strings{
                                "Row 3, column B: \"abc\" is not a number",
                                "Row 3, column C (W/E) is empty",
                                "Row 3, column G: 70000 is out of range 0..65535",
                                "Row 4: frequency 40000 cannot be stored; the finder takes at most 32767",
                                "Row 6, column B: 3276.8 is out of range 0..3276.7",
                                "Row 6, column E: -1 is out of range 0..65535",
                                "Row 6, column F (H/V) is empty",
                                "Row 6, column H: 65535.5 is out of range 0..65535",  // rounds to 65536
                            }));
    EXPECT_EQ(check.entries, 5);
}

TEST(FinderPlanCheck, FrequencyTooHighForTheRecordsFollowsTheRowsCellFaults)
{
    FakeSheet sheet;
    // A frequency the import refuses is not also a frequency the records cannot hold.
    sheet.setRow(2, {19.2, std::string("E"), std::string("A"), 70000.0, std::string("V"), 27500.0, 9750.0});
    sheet.setRow(3, {19.2, std::string(""), std::string("B"), 40000.0, std::string("V"), 27500.0, 9750.0});
    const PlanSheetCheck check = checkPlanSheet(sheet);
    EXPECT_EQ(messagesOf(check.faults), (Strings{
                                "Row 2, column E: 70000 is out of range 0..65535",
                                "Row 3, column C (W/E) is empty",
                                "Row 3: frequency 40000 cannot be stored; the finder takes at most 32767",
                            }));
    EXPECT_EQ(check.entries, 2);
}

TEST(FinderPlanCheck, MoreEntriesThanTheFinderHoldsComeFirstWithTheirCount)
{
    FakeSheet sheet;
    for (int row = 2; row <= 241; ++row)
        sheet.setRow(row, goodEntry());
    sheet.cells[{230, 3}] = std::string("");
    const PlanSheetCheck check = checkPlanSheet(sheet);
    EXPECT_EQ(messagesOf(check.faults),
              (Strings{"The plan has 240 entries; the finder holds 226", "Row 230, column C (W/E) is empty"}));
    EXPECT_EQ(check.entries, 240);
}

TEST(FinderPlanCheck, CleanSheetPassesWithItsEntryCount)
{
    FakeSheet sheet;
    sheet.setRow(2, goodEntry());
    sheet.setRow(3, goodEntry());
    const PlanSheetCheck check = checkPlanSheet(sheet);
    EXPECT_TRUE(check.faults.empty());
    EXPECT_EQ(check.entries, 2);
}
