// The plan workbooks made with a spreadsheet application (tests/fixtures/
// finder, see make_workbooks.sh there), read with FreeXL and imported.
#include <gtest/gtest.h>

#include "finder/plan_records.h"
#include "finder/plan_text_listing.h"
#include "finder/workbook/workbook_import.h"
#include "finder/workbook/xls_plan_sheet.h"
#include "finder_fixtures.h"
#include "temp_dir.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

// Cells are read as cell(row, column), with the header in row 1 and the first record in row 2; row
// 0 and column 0 fall outside the sheet and read as empty.
TEST(XlsPlanSheet, CellsAreNumbersTextsOrEmpty)
{
    const OpenedPlanSheet opened = openXlsPlanSheet(Fixtures / "rows2to4.xls");
    ASSERT_TRUE(opened.sheet) << opened.error.value_or("");
    const PlanSheet& sheet = *opened.sheet;
    EXPECT_EQ(sheet.cell(1, 2), SheetCell(std::string("Longitude")));
    EXPECT_EQ(sheet.cell(2, 2), SheetCell(13.0));
    EXPECT_EQ(sheet.cell(3, 2), SheetCell(19.2));
    EXPECT_EQ(sheet.cell(3, 4), SheetCell(19.2)) << "a name typed as a number stays a number";
    EXPECT_EQ(sheet.cell(2, 3), SheetCell(std::string("E")));
    EXPECT_EQ(sheet.cell(5, 2), SheetCell()) << "an empty row";
    // The sheet still reads row 6, although the import stops at the empty row 5, as the
    // rows2to4.xls case below shows.
    EXPECT_EQ(sheet.cell(6, 4), SheetCell(std::string("NOT READ")));
    EXPECT_EQ(sheet.cell(7, 2), SheetCell()) << "below the used area";
    EXPECT_EQ(sheet.cell(2, 9), SheetCell()) << "right of the used area";
    EXPECT_EQ(sheet.cell(0, 0), SheetCell());

    // Cells the workbook keeps as text stay text, so "0815" keeps the leading zero that a number
    // would lose.
    const OpenedPlanSheet asText = openXlsPlanSheet(Fixtures / "numbers_as_text.xls");
    ASSERT_TRUE(asText.sheet);
    EXPECT_EQ(asText.sheet->cell(2, 2), SheetCell(std::string("19.2")));
    EXPECT_EQ(asText.sheet->cell(2, 4), SheetCell(std::string("0815")));

    const OpenedPlanSheet degree = openXlsPlanSheet(Fixtures / "degree_sign.xls");
    ASSERT_TRUE(degree.sheet);
    // The sheet passes the byte on as stored; the import later lists this name as SAT13E.
    EXPECT_EQ(degree.sheet->cell(2, 4), SheetCell(std::string("SAT+13\xB0" "E"))) << "Latin-1";
}

TEST(WorkbookImport, RowTwoOnlyGivesTheExampleRecord)
{
    TempDir dir;
    FinderPlan plan;
    std::vector<int> shown;
    ASSERT_EQ(importPlanWorkbook(Fixtures / "row2_only.xls", plan, [&](int value) { shown.push_back(value); }),
              std::nullopt);
    EXPECT_EQ(plan.PlanCount, 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    // Saving the single record gives a fixed file, compared byte for byte.
    ASSERT_EQ(SaveBIN(plan, dir / "Plan.bin"), std::nullopt);
    EXPECT_EQ(readFile(dir / "Plan.bin"),
              (std::vector<std::uint8_t>{0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                                         0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                         0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26}));
}

TEST(WorkbookImport, WorkbooksGiveThesePlans)
{
    // Each workbook's plan as listing() prints it: one CRLF-ended line per record, with the
    // longitude in tenths of a degree (13.0 gives 130, 180.0 gives 1800) and the name padded to 20
    // characters.
    const std::pair<const char*, std::string> cases[] = {
        {"rows2to4.xls",  // row 6 lies after the empty row 5
         "130,    'E', \"HOT BIRD            \" , 11034, 'V', 27500,  9750, \r\n"
         "192,    'E', \"19.2                \" , 12515, 'H', 22000, 10600, \r\n"
         "300,    'W', \"HISPASAT-1          \" , 11539, 'V', 24500,  9750, \r\n"},
        {"numbers_as_text.xls",
         "192,    'E', \"0815                \" , 11778, 'V', 27500,  9750, \r\n"
         "1800,   'W', \"SAT B               \" , 12000, 'H', 30000, 10600, \r\n"},
        {"degree_sign.xls", "130,    'E', \"SAT13E              \" , 11034, 'V', 27500,  9750, \r\n"},
    };
    // SCOPED_TRACE puts the file name in any failure message, so a failing case can be told apart.
    for (const auto& [file, lines] : cases) {
        SCOPED_TRACE(file);
        FinderPlan plan;
        ASSERT_EQ(importPlanWorkbook(Fixtures / file, plan), std::nullopt);
        EXPECT_EQ(listing(plan), lines);
    }
}

TEST(WorkbookImport, RefusalsSayWhy)
{
    // Each case pairs a workbook with the whole message the import returns, including the path
    // where the open or the import fails.
    const std::pair<const char*, std::string> cases[] = {
        {"empty_sheet.xls", "Row 2, column C (W/E) is empty"},
        {"no_sheet1.xls", "Cannot import " + (Fixtures / "no_sheet1.xls").string() +
                              ": the workbook has no sheet \"Sheet1\""},
        {"not_a_workbook.xls",
         "Cannot open " + (Fixtures / "not_a_workbook.xls").string() + ": not an Excel 97-2003 workbook (.xls)"},
        {"Plan.xls", "Cannot open " + (Fixtures / "Plan.xls").string() + ": no such file"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        FinderPlan plan;
        plan.PlanCount = 5;  // an earlier plan
        EXPECT_EQ(importPlanWorkbook(Fixtures / file, plan), message);
        // A refused import empties the plan instead of keeping the earlier records.
        EXPECT_EQ(plan.PlanCount, 0);
    }
}
