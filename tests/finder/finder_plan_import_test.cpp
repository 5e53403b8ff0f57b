// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan import on an in-memory sheet: conversion of every column
// into the plan's typed values, where the plan ends, progress, and each refusal.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "problem_text.h"
#include "finder/finder_plan.h"
#include "finder/latin1_text.h"
#include "finder/plan_import.h"
#include "fake_sheet.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

std::vector<SheetCell> exampleRow()
{
    // The cells fill columns B to H in order: longitude in degrees, hemisphere, name, frequency,
    // polarisation, symbol rate and LO.
    return {19.2, std::string("E"), std::string("TEST"), 11778.0, std::string("V"), 27500.0, 9750.0};
}

// A sheet whose rows 2..(count + 1) all hold the example row.
FakeSheet sheetOfRows(int count)
{
    FakeSheet sheet;
    for (int r = 0; r < count; ++r)
        sheet.setRow(2 + r, exampleRow());
    return sheet;
}

// The value a numeric column gave the channel.
unsigned numberIn(const StoredChannel& channel, int column)
{
    // Columns 2, 5 and 7 map to longitude, frequency and symbol rate; any other column, in these
    // tests 8, gives the LO.
    switch (column) {
    case 2:
        return channel.position;
    case 5:
        return channel.frequency;
    case 7:
        return channel.symbolRate;
    default:
        return channel.lo;
    }
}

std::string nameOf(const StoredChannel& channel)
{
    return std::string(channel.name.begin(), channel.name.end());
}

}  // namespace

TEST(PlanImport, ExampleRowBecomesTheseValues)
{
    const FakeSheet sheet = sheetOfRows(1);
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
    ASSERT_EQ(plan.channels.size(), 1u);
    // The longitude is stored in tenths of a degree, so 19.2 becomes 192, and the name is padded
    // with blanks to 20 characters.
    StoredChannel expected;
    expected.position = 192;
    expected.hemisphere = 'E';
    expected.name = {'T', 'E', 'S', 'T', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    expected.frequency = 11778;
    expected.polarisation = 'V';
    expected.symbolRate = 27500;
    expected.lo = 9750;
    EXPECT_EQ(plan.channels[0], expected);
}

TEST(PlanImport, NumbersAreScaledAndRoundedHalfToEven)
{
    // column, cell, the value it gives
    struct Case {
        int column;
        SheetCell cell;
        unsigned value;
    };
    // Column B is multiplied by 10 and then rounded half to even: 19.25 → 192.5 → 192, and 19.75 →
    // 197.5 → 198. -0.04 gives -0.4, which rounds to 0 and so is in range. Text cells are parsed,
    // with blanks and a sign around the number allowed.
    const Case cases[] = {
        {2, 19.2, 192},
        {2, 19.25, 192},
        {2, 19.75, 198},
        {2, 13.0, 130},
        {2, 180.0, 1800},
        {2, 3276.7, 32767},
        {2, -0.04, 0},  // rounds to 0
        {2, std::string("19.2"), 192},
        {2, std::string(" +180.0 "), 1800},
        {5, 11778.0, 11778},
        {5, 65535.0, 65535},
        {5, 11778.5, 11778},
        {5, std::string("1.2e4"), 12000},
        {5, SheetCell{}, 0},  // empty counts as 0
        {7, 45000.0, 45000},  // bit 15 kept
        {7, SheetCell{}, 0},
        {8, 10600.0, 10600},
        {8, SheetCell{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + ", value " + std::to_string(c.value));
        FakeSheet sheet = sheetOfRows(1);
        // Only the cell under test is replaced; the rest of the row stays valid.
        sheet.cells[{2, c.column}] = c.cell;
        FinderPlan plan;
        ASSERT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(numberIn(plan.channels[0], c.column), c.value);
    }
}

TEST(PlanImport, NamesAreFilteredCutAndPadded)
{
    // In these cases letters, digits, '-', '/', blank and '.' are kept, while '+', the degree
    // sign, '_', brackets, comma and quotes are dropped. The result is cut at 20 characters and
    // padded with blanks, and a number cell is written as its shortest text, so 13.0 becomes "13".
    const std::pair<SheetCell, std::string> cases[] = {
        {std::string("TEST-1/A B"), "TEST-1/A B          "},
        {std::string("SAT+13\xB0" "E"), "SAT13E              "},  // Latin-1 degree sign
        {std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQRST"},
        {std::string("a_b(c)d,e'f\"g"), "abcdefg             "},
        {19.2, "19.2                "},  // a number read as text
        {13.0, "13                  "},
        {100000.0, "100000              "},
        {SheetCell{}, "                    "},
    };
    for (const auto& [cell, expected] : cases) {
        SCOPED_TRACE(expected);
        FakeSheet sheet = sheetOfRows(1);
        sheet.cells[{2, 4}] = cell;
        FinderPlan plan;
        ASSERT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(nameOf(plan.channels[0]), expected);
    }
}

TEST(PlanImport, CharacterColumnsTakeTheFirstCharacter)
{
    // Only the first character is taken, and it is not checked against W/E or H/V: "West" gives
    // 'W', and 13 read as "13" gives '1'.
    FakeSheet sheet = sheetOfRows(1);
    sheet.cells[{2, 3}] = std::string("West");
    sheet.cells[{2, 6}] = 13.0;  // a number read as text: "13"
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
    EXPECT_EQ(plan.channels[0].hemisphere, 'W');
    EXPECT_EQ(plan.channels[0].polarisation, '1');
}

TEST(PlanImport, PlanEndsBeforeTheFirstEmptyColumnB)
{
    {
        FakeSheet sheet = sheetOfRows(1);
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(plan.channels.size(), 1u);
    }
    {
        // Rows 2..4 hold entries. Row 5 has columns A and C but an empty B, so the plan ends there
        // and nothing below it is read.
        FakeSheet sheet = sheetOfRows(3);
        sheet.setRow(6, exampleRow());  // after the gap: not part of the plan
        sheet.cells[{5, 1}] = std::string("5");
        sheet.cells[{5, 3}] = std::string("E");
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(plan.channels.size(), 3u);
        for (const auto& [row, column] : sheet.reads) {
            EXPECT_NE(column, 1) << "column A is never read";
            EXPECT_LE(row, 5);
        }
    }
    {
        // Row 2 is converted even with an empty column B; row 3 still counts.
        FakeSheet sheet = sheetOfRows(2);
        // The end test applies only from row 3 on: row 2 with an empty B is converted with
        // longitude 0, and row 3 follows it.
        sheet.cells.erase({2, 2});
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(plan.channels.size(), 2u);
        EXPECT_EQ(plan.channels[0].position, 0u);
    }
    {
        // A blank is not an empty cell: the row is read and refused.
        FakeSheet sheet = sheetOfRows(1);
        // A blank text in column B is not empty, so row 3 is converted and refused, while the
        // entry from row 2 stays.
        sheet.cells[{3, 2}] = std::string(" ");
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), "Row 3, column B: \" \" is not a number");
        EXPECT_EQ(plan.channels.size(), 1u);
    }
}

TEST(PlanImport, ProgressCountsModulo100AndEndsAtZero)
{
    // Each of the 205 rows reports its count modulo 100, giving 1..99, 0, 1..5, and a final 0
    // follows. That makes 206 calls, with shown[i] = (i + 1) % 100 for i < 205.
    const FakeSheet sheet = sheetOfRows(205);
    FinderPlan plan;
    std::vector<int> shown;
    ASSERT_EQ(messageOf(importPlanSheet(sheet, plan, [&](int value) { shown.push_back(value); })), std::nullopt);
    EXPECT_EQ(plan.channels.size(), 205u);
    ASSERT_EQ(shown.size(), 206u);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[98], 99);
    EXPECT_EQ(shown[99], 0);
    EXPECT_EQ(shown[100], 1);
    EXPECT_EQ(shown[204], 5);
    EXPECT_EQ(shown[205], 0);
}

// Entries from 227 on would not reach the finder.
TEST(PlanImport, HoldsAtMostTheFindersEntries)
{
    {
        // 226 entries, the finder's capacity, are still accepted.
        const FakeSheet sheet = sheetOfRows(226);
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), std::nullopt);
        EXPECT_EQ(plan.channels.size(), 226u);
    }
    for (const int entries : {227, 240, 400}) {
        SCOPED_TRACE(entries);
        const FakeSheet sheet = sheetOfRows(entries);
        FinderPlan plan;
        // The entries are counted before any row is converted: the plan is emptied, the 5 earlier
        // entries are gone, and progress reports only the final 0.
        plan.channels.resize(5);  // an earlier plan
        std::vector<int> shown;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan, [&](int value) { shown.push_back(value); })),
                  "The plan has " + std::to_string(entries) + " entries; the finder holds 226");
        EXPECT_EQ(plan.channels.size(), 0u);
        EXPECT_EQ(shown, std::vector<int>{0});
    }
}

TEST(PlanImport, RefusesRowsItCannotConvert)
{
    struct Case {
        int row, column;
        SheetCell cell;
        const char* message;
    };
    // The Latin-1 degree sign in a cell appears as UTF-8 in the message. 65535.5 rounds half to
    // even to 65536, which is out of range. "1e9" is read as a number and shown as 1000000000.
    // Column B's range is given in degrees, 3276.7 = 32767 / 10.
    const Case cases[] = {
        {7, 2, std::string("abc"), "Row 7, column B: \"abc\" is not a number"},
        {2, 2, std::string("19,2"), "Row 2, column B: \"19,2\" is not a number"},
        {2, 2, std::string("19.2\xB0"), "Row 2, column B: \"19.2\xC2\xB0\" is not a number"},
        {2, 2, std::string("inf"), "Row 2, column B: \"inf\" is not a number"},
        {3, 5, std::string("11778 MHz"), "Row 3, column E: \"11778 MHz\" is not a number"},
        {2, 7, std::string("--5"), "Row 2, column G: \"--5\" is not a number"},
        {2, 8, std::string("+-5"), "Row 2, column H: \"+-5\" is not a number"},
        {5, 5, 70000.0, "Row 5, column E: 70000 is out of range 0..65535"},
        {2, 5, -1.0, "Row 2, column E: -1 is out of range 0..65535"},
        {2, 7, 65535.5, "Row 2, column G: 65535.5 is out of range 0..65535"},
        {2, 8, std::string("1e9"), "Row 2, column H: 1000000000 is out of range 0..65535"},
        {2, 2, 3276.8, "Row 2, column B: 3276.8 is out of range 0..3276.7"},
        {2, 2, -0.1, "Row 2, column B: -0.1 is out of range 0..3276.7"},
        {2, 3, SheetCell{}, "Row 2, column C (W/E) is empty"},
        {4, 3, std::string(), "Row 4, column C (W/E) is empty"},
        {2, 6, SheetCell{}, "Row 2, column F (H/V) is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Rows 2..9 hold entries and the fault sits in row c.row, so the c.row − 2 entries before
        // it are kept and the 50 earlier ones are replaced. Progress ends at 0 on a refusal too.
        FakeSheet sheet = sheetOfRows(8);
        sheet.cells[{c.row, c.column}] = c.cell;
        FinderPlan plan;
        plan.channels.resize(50);  // an earlier plan
        std::vector<int> shown;
        EXPECT_EQ(messageOf(importPlanSheet(sheet, plan, [&](int value) { shown.push_back(value); })), c.message);
        EXPECT_EQ(plan.channels.size(), static_cast<std::size_t>(c.row - 2)) << "the entries before the row stay";
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 0);
    }
}

TEST(PlanImport, EmptySheetIsRefused)
{
    // Row 2 is converted even on an empty sheet, as it is with an empty B, so the empty column C
    // refuses it.
    const FakeSheet sheet;
    FinderPlan plan;
    EXPECT_EQ(messageOf(importPlanSheet(sheet, plan)), "Row 2, column C (W/E) is empty");
    EXPECT_EQ(plan.channels.size(), 0u);
}

TEST(Latin1Text, WorkbookTextBecomesSingleByte)
{
    // Two-byte UTF-8 sequences up to U+00FF become one byte. A character beyond Latin-1, a stray
    // continuation byte, a cut-off sequence or an over-long sequence each becomes '?'.
    const std::pair<std::string, std::string> cases[] = {
        {"SAT+13\xC2\xB0" "E", "SAT+13\xB0" "E"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"5\xE2\x82\xAC", "5?"},               // euro sign, beyond Latin-1
        {"a\xF0\x9F\x9B\xB0" "b", "a?b"},      // four-byte character
        {"\xB0", "?"},                         // a lone continuation byte
        {"x\xC2", "x?"},                       // cut-off sequence
        {"\xC1\xAF", "?"},                     // over-long "/"
    };
    for (const auto& [utf8, latin1] : cases) {
        EXPECT_EQ(utf8ToLatin1(utf8), latin1);
    }
    // The reverse turns high bytes into two-byte UTF-8: 0xB0 becomes C2 B0 and 0xFF becomes C3 BF.
    EXPECT_EQ(latin1ToUtf8("SAT+13\xB0" "E\xFF"), "SAT+13\xC2\xB0" "E\xC3\xBF");
}
