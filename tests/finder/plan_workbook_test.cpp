// SPDX-License-Identifier: GPL-3.0-or-later
// The plan workbooks in every format the finder reads, made with LibreOffice
// from the same CSVs (tests/fixtures/finder, see make_workbooks.sh there): the
// same cells, plans and refusals from .xls, .xlsx and .ods; the example
// record from an .xls; the format told by the content; workbooks liborcus
// cannot read; "Download"'s choice of workbook.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "problem_text.h"
#include "finder/download_workbook.h"
#include "finder/plan_records.h"
#include "finder/plan_text_listing.h"
#include "finder/workbook/workbook_import.h"
#include "finder_fixtures.h"
#include "temp_dir.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The plan of row2_only (19.2, E, TEST, 11778, V, 27500, 9750) as listed.
const std::string Row2OnlyListing = "192,    'E', \"TEST                \" , 11778, 'V', 27500,  9750, \r\n";

// Each test runs on the workbooks of one format, named by its extension.
class EveryFormat : public ::testing::TestWithParam<std::string> {
protected:
    // Appends the test's extension to the base name, so "rows2to4" under the ".ods" instance
    // becomes Fixtures/rows2to4.ods; every parameterized test reaches its files only through this,
    // which lets one body check all three formats.
    std::filesystem::path fixture(const std::string& name) const { return Fixtures / (name + GetParam()); }
};

}  // namespace

// Cells are addressed as (row, column) counting from 1, column B being 2; any address outside the
// used area, including row or column 0 and rows past what any format holds, reads as an empty
// SheetCell instead of failing.
TEST_P(EveryFormat, CellsAreNumbersTextsOrEmpty)
{
    // The opened result carries either a sheet or a problem; the ASSERT stops the test before the
    // null sheet is dereferenced, and the streamed message shows why the open failed.
    const OpenedPlanSheet opened = openPlanWorkbookInProcess(fixture("rows2to4"));
    ASSERT_TRUE(opened.sheet) << messageOf(opened.problem).value_or("");
    const PlanSheet& sheet = *opened.sheet;
    EXPECT_EQ(sheet.cell(1, 2), SheetCell(std::string("Longitude")));
    EXPECT_EQ(sheet.cell(2, 2), SheetCell(13.0));
    EXPECT_EQ(sheet.cell(3, 2), SheetCell(19.2));
    EXPECT_EQ(sheet.cell(3, 4), SheetCell(19.2)) << "a name typed as a number stays a number";
    EXPECT_EQ(sheet.cell(2, 3), SheetCell(std::string("E")));
    EXPECT_EQ(sheet.cell(5, 2), SheetCell()) << "an empty row";
    EXPECT_EQ(sheet.cell(6, 4), SheetCell(std::string("NOT READ")));
    EXPECT_EQ(sheet.cell(7, 2), SheetCell()) << "below the used area";
    EXPECT_EQ(sheet.cell(2, 9), SheetCell()) << "right of the used area";
    EXPECT_EQ(sheet.cell(0, 0), SheetCell());
    EXPECT_EQ(sheet.cell(2000000, 2), SheetCell()) << "beyond the largest sheet";

    // Cells stored as text stay text even when they look like numbers, so "0815" keeps its leading
    // zero, which it would lose as the number 815.
    const OpenedPlanSheet asText = openPlanWorkbookInProcess(fixture("numbers_as_text"));
    ASSERT_TRUE(asText.sheet) << messageOf(asText.problem).value_or("");
    EXPECT_EQ(asText.sheet->cell(2, 2), SheetCell(std::string("19.2")));
    EXPECT_EQ(asText.sheet->cell(2, 4), SheetCell(std::string("0815")));

    const OpenedPlanSheet degree = openPlanWorkbookInProcess(fixture("degree_sign"));
    ASSERT_TRUE(degree.sheet) << messageOf(degree.problem).value_or("");
    // The degree sign comes back as the single byte 0xB0 of Latin-1, not the two bytes of UTF-8;
    // the literal is split so that "E" is not taken as a further hex digit of the escape.
    EXPECT_EQ(degree.sheet->cell(2, 4), SheetCell(std::string("SAT+13\xB0" "E"))) << "Latin-1";
}

TEST_P(EveryFormat, WorkbooksGiveThesePlans)
{
    // Each case pairs a fixture with its expected listing: the position in tenths of a degree
    // (19.2 as 192), the name padded to 20 characters, and each entry ending in CR LF;
    // degree_sign's name SAT+13°E comes out as SAT13E.
    const std::pair<const char*, std::string> cases[] = {
        {"row2_only", Row2OnlyListing},
        {"rows2to4",  // row 6 lies after the empty row 5
         "130,    'E', \"HOT BIRD            \" , 11034, 'V', 27500,  9750, \r\n"
         "192,    'E', \"19.2                \" , 12515, 'H', 22000, 10600, \r\n"
         "300,    'W', \"HISPASAT-1          \" , 11539, 'V', 24500,  9750, \r\n"},
        {"numbers_as_text",
         "192,    'E', \"0815                \" , 11778, 'V', 27500,  9750, \r\n"
         "1800,   'W', \"SAT B               \" , 12000, 'H', 30000, 10600, \r\n"},
        {"degree_sign", "130,    'E', \"SAT13E              \" , 11034, 'V', 27500,  9750, \r\n"},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        FinderPlan plan;
        std::vector<int> shown;
        // The callback collects the progress values the import reports; a problem, if any, would
        // make the ASSERT fail with its message.
        ASSERT_EQ(messageOf(importPlanWorkbookInProcess(fixture(name), plan, [&](int value) { shown.push_back(value); })),
                  std::nullopt);
        EXPECT_EQ(listing(plan), lines);
        // Only the last progress value is required here: it is 0 once the import has ended.
        EXPECT_EQ(shown.back(), 0);
    }
}

TEST_P(EveryFormat, RefusalsSayWhy)
{
    // An empty sheet is refused by the check on row 2, without the path; a missing Sheet1 is
    // refused as "Cannot import" and a missing file as "Cannot open", both with the path. No
    // fixture is named "Plan" plus an extension, so that case is always a missing file.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {fixture("empty_sheet"), "Row 2, column C (W/E) is empty"},
        {fixture("no_sheet1"),
         "Cannot import " + fixture("no_sheet1").string() + ": the workbook has no sheet \"Sheet1\""},
        {fixture("Plan"), "Cannot open " + fixture("Plan").string() + ": no such file"},
    };
    for (const auto& [workbook, message] : cases) {
        SCOPED_TRACE(workbook);
        FinderPlan plan;
        // Starting from five channels shows that a refused import empties the plan instead of
        // leaving the earlier entries in it.
        plan.channels.resize(5);  // an earlier plan
        EXPECT_EQ(messageOf(importPlanWorkbookInProcess(workbook, plan)), message);
        EXPECT_EQ(plan.channels.size(), 0u);
    }
}

// LibreOffice saves each formula's result with it; the import reads that, in
// every column, texts included, and never an empty cell in its place. Only in
// an .xls does LibreOffice (7.4) save a text result as the number 0: such a
// workbook is refused at the first of them.
TEST_P(EveryFormat, FormulasGiveTheirSavedResults)
{
    // The shared tail of the .xls refusal; the position of the cell is put in front of it.
    const std::string notSaved = " holds a formula whose text result was not saved with it (an .xls workbook saved "
                                 "by LibreOffice holds none); save the workbook as .xlsx or .ods, or put the value "
                                 "itself there";
    // Both .xls fixtures are refused at row 2, column C, their first formula with a text result
    // (="E"), although column B's numeric formula comes before it.
    if (GetParam() == ".xls") {
        for (const char* name : {"formula_results", "formulas_every_column"}) {
            SCOPED_TRACE(name);
            FinderPlan plan;
            EXPECT_EQ(messageOf(importPlanWorkbookInProcess(fixture(name), plan)),
                      "Cannot import " + fixture(name).string() + ": row 2, column C" + notSaved);
        }
        return;
    }
    {
        // TRUE, =10+9.2, ="E", TEST, =11000+778, V, 27500, 9750
        FinderPlan plan;
        // With TRUE in column A and formulas in B, C and E, this gives the same listing as
        // row2_only, so each saved result stands where its formula was.
        ASSERT_EQ(messageOf(importPlanWorkbookInProcess(fixture("formula_results"), plan)), std::nullopt);
        EXPECT_EQ(listing(plan), Row2OnlyListing);
    }
    // Row 2: =10+9.2, ="E", ="TE"&"ST", =11000+778, =CHAR(86), =27000+500, =9000+750;
    // row 3: =1=1 in column A, =6.5*2, =LEFT("WEST";1), =CONCATENATE("SAT ";"B";1),
    // =2*6000, ="H", =30000, =10000+600.
    const OpenedPlanSheet opened = openPlanWorkbookInProcess(fixture("formulas_every_column"));
    ASSERT_TRUE(opened.sheet) << messageOf(opened.problem).value_or("");
    // Column A's =1=1 is a boolean; it reads as the number 1.0.
    EXPECT_EQ(opened.sheet->cell(3, 1), SheetCell(1.0)) << "TRUE as 1, as FreeXL gives a boolean";
    // CONCATENATE turns its numeric argument 1 into the text "1", so the name ends in "B1".
    EXPECT_EQ(opened.sheet->cell(3, 4), SheetCell(std::string("SAT B1")));

    // The imported plan is saved as records and compared byte for byte: two records of 32 bytes,
    // in the order of the sheet's rows.
    TempDir dir;
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(fixture("formulas_every_column"), plan)), std::nullopt);
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    // 192 = C0 00, 'E', "TEST", 0 0, 11778 = 02 2E low first, 'V', 27500 = 6C 6B, 9750 = 16 26;
    // 130 = 82 00, 'W', "SAT B1", 0 0, 12000 = E0 2E, 'H', 30000 = 30 75, 10600 = 68 29.
    const std::vector<std::uint8_t> records = {
        0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26,
        0x82, 0x00, 0x57, 0x53, 0x41, 0x54, 0x20, 0x42, 0x31, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0xE0, 0x2E, 0x48, 0x30, 0x75, 0x68, 0x29};
    EXPECT_EQ(readFile(dir / "Plan.bin"), records);
}

// Both a formula that yields an error and a plan one entry over the limit are refused, and each
// refusal clears the earlier plan.
TEST_P(EveryFormat, ErrorResultsAndLongPlansAreRefused)
{
    // .xlsx: liborcus tells an error result from none saved no more than it passes either on.
    const std::string error = GetParam() == ".xlsx"
                                  ? "row 2, column G holds a formula without a result to read (an error, or none "
                                    "saved); put the value itself there, or open the workbook in a spreadsheet "
                                    "application and save it again"
                                  : "row 2, column G holds a formula whose result is an error (#DIV/0!)";
    const std::pair<std::string, std::string> cases[] = {
        {"formula_error", "Cannot import " + fixture("formula_error").string() + ": " + error},
        {"entries_227", "The plan has 227 entries; the finder holds 226"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        FinderPlan plan;
        plan.channels.resize(5);  // an earlier plan
        EXPECT_EQ(messageOf(importPlanWorkbookInProcess(fixture(name), plan)), message);
        EXPECT_EQ(plan.channels.size(), 0u);
    }
}

// The name generator drops the leading dot, because gtest allows only letters, digits and
// underscores in parameter names; the tests then end in xls, xlsx and ods.
INSTANTIATE_TEST_SUITE_P(Workbooks, EveryFormat, ::testing::Values(".xls", ".xlsx", ".ods"),
                         [](const auto& test) { return test.param.substr(1); });

// Only the .xls of row2_only is checked down to the saved bytes.
TEST(WorkbookImport, RowTwoOnlyGivesTheExampleRecord)
{
    TempDir dir;
    FinderPlan plan;
    std::vector<int> shown;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(Fixtures / "row2_only.xls", plan, [&](int value) { shown.push_back(value); })),
              std::nullopt);
    EXPECT_EQ(plan.channels.size(), 1u);
    // For this one-entry plan the callback is called exactly twice: first with 1, then with 0.
    EXPECT_EQ(shown, (std::vector<int>{1, 0}));
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    EXPECT_EQ(readFile(dir / "Plan.bin"),
              (std::vector<std::uint8_t>{0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                                         0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                         0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26}));
}

// Each fixture is copied under the name of another format, or with no extension at all; every copy
// must still open and give the three entries of rows2to4.
TEST(WorkbookFormat, TheContentDecidesNotTheName)
{
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"rows2to4.xlsx", "plan.xls"},
        {"rows2to4.ods", "plan.xlsx"},
        {"rows2to4.xls", "plan.ods"},
        {"rows2to4.xlsx", "plan"},
    };
    for (const auto& [fixture, name] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(Fixtures / fixture, dir / name);
        FinderPlan plan;
        ASSERT_EQ(messageOf(importPlanWorkbookInProcess(dir / name, plan)), std::nullopt);
        EXPECT_EQ(plan.channels.size(), 3u);
        // Removing the copy leaves at most one file in the folder while each case runs.
        std::filesystem::remove(dir / name);
    }
}

// For a file whose content is no workbook, the reason names the format its extension claims,
// compared without regard to case (PLAN.ODS); an unknown extension gets the general reason.
// Non-regular files and oversized files are refused before any content is looked at.
TEST(WorkbookFormat, FilesThatAreNoWorkbookAreNamedAsTheirNameSays)
{
    TempDir dir;
    const std::vector<std::uint8_t> csv = readFile(Fixtures / "row2_only.csv");
    const std::vector<std::uint8_t> xlsx = readFile(Fixtures / "row2_only.xlsx");
    for (const char* name : {"plan.xlsx", "plan.ods", "plan.csv", "PLAN.ODS"})
        writeFile(dir / name, csv);
    writeFile(dir / "empty.xlsx", {});
    // A zip keeps its central directory at its end, so the first 1000 bytes hold the zip's start
    // but no way to find its entries.
    writeFile(dir / "cut.xlsx", std::span(xlsx).first(1000));  // its zip directory lost
    // These four bytes are a zip local header signature; under an .xls name the file is still
    // refused as no .xls, so a zip's start alone does not make it an .xlsx or .ods.
    writeFile(dir / "zip start.xls", std::vector<std::uint8_t>{'P', 'K', 3, 4});
    std::filesystem::create_directory(dir / "folder.xlsx");
    ASSERT_EQ(mkfifo((dir / "pipe.xls").c_str(), 0600), 0);  // reading it would wait for ever
    writeFile(dir / "large.xlsx", std::vector<std::uint8_t>{'P', 'K', 3, 4});
    // resize_file pads with zero bytes up to 16 MiB plus one, one byte over the limit, so the size
    // check decides whatever the content.
    std::filesystem::resize_file(dir / "large.xlsx", 16 * 1024 * 1024 + 1);

    const std::pair<std::filesystem::path, std::string> cases[] = {
        {Fixtures / "not_a_workbook.xls", "not an Excel 97-2003 workbook (.xls)"},
        {Fixtures / "not_a_workbook.xlsx", "not an Excel workbook (.xlsx)"},  // a zip of a CSV
        {dir / "plan.xlsx", "not an Excel workbook (.xlsx)"},
        {dir / "plan.ods", "not an OpenDocument spreadsheet (.ods)"},
        {dir / "PLAN.ODS", "not an OpenDocument spreadsheet (.ods)"},
        {dir / "plan.csv", "not a workbook (.xls, .xlsx or .ods)"},
        {dir / "empty.xlsx", "not an Excel workbook (.xlsx)"},
        {dir / "cut.xlsx", "not an Excel workbook (.xlsx)"},
        {dir / "zip start.xls", "not an Excel 97-2003 workbook (.xls)"},
        {dir / "folder.xlsx", "not a regular file"},
        {dir / "pipe.xls", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "large.xlsx", "16777217 bytes, more than the 16777216 a plan workbook can take"},
    };
    for (const auto& [workbook, reason] : cases) {
        SCOPED_TRACE(workbook);
        FinderPlan plan;
        plan.channels.resize(5);  // an earlier plan
        // Every reason here comes after "Cannot open" and the path.
        EXPECT_EQ(messageOf(importPlanWorkbookInProcess(workbook, plan)), "Cannot open " + workbook.string() + ": " + reason);
        EXPECT_EQ(plan.channels.size(), 0u);
    }
}

// OpenDocument stores identical rows once, with the number of times they stand.
TEST(XlsxOdsPlanSheet, RepeatedOdsRowsCountAsOftenAsTheyStand)
{
    // The fixture stores the SAME row once with a repeat count of three, followed by the LAST row.
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(Fixtures / "repeated_row.ods", plan)), std::nullopt);
    const std::string same = "192,    'E', \"SAME                \" , 11778, 'V', 27500,  9750, \r\n";
    EXPECT_EQ(listing(plan), same + same + same + "130,    'E', \"LAST                \" , 11034, 'V', 27500,  9750, \r\n");
}

// Absolute paths to the styles and properties parts are accepted; an absolute path to the sheet
// itself is refused in the next test.
TEST(XlsxOdsPlanSheet, StylesAndPropertiesMayBeNamedByAbsolutePaths)
{
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(Fixtures / "absolute_styles_path.xlsx", plan)), std::nullopt);
    EXPECT_EQ(listing(plan), Row2OnlyListing);
}

// liborcus 0.17 leaves cells empty, or a whole sheet out, for some forms of
// workbook, and a formula may come without its result; these are refused
// instead of imported as a plan of blanks.
TEST(XlsxOdsPlanSheet, WorkbooksTheLibraryCannotReadAreRefused)
{
    // The shared tail of the refusals that ask for the workbook to be saved again.
    const std::string resave = ", which this program cannot read; open it in Excel or LibreOffice and save it again";
    const std::string noResult = " holds a formula without a result to read (an error, or none saved); put the "
                                 "value itself there, or open the workbook in a spreadsheet application and save "
                                 "it again";
    const std::pair<const char*, std::string> cases[] = {
        {"inline_strings.xlsx", "the workbook holds text as inline strings" + resave},
        {"absolute_sheet_path.xlsx", "the workbook names its parts by absolute paths" + resave},
        {"formula_without_result.xlsx", "row 2, column E" + noResult},  // =11000+778 without its <v>
        {"formula_without_result.ods", "row 2, column E" + noResult},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        FinderPlan plan;
        plan.channels.resize(5);
        EXPECT_EQ(messageOf(importPlanWorkbookInProcess(Fixtures / file, plan)),
                  "Cannot import " + (Fixtures / file).string() + ": " + reason);
        EXPECT_EQ(plan.channels.size(), 0u);
    }

    // Only the prefix is checked, because the reason in parentheses comes from the library.
    const std::string cutOff = (Fixtures / "sheet_cut_off.xlsx").string();
    FinderPlan plan;
    const std::optional<std::string> message = messageOf(importPlanWorkbookInProcess(cutOff, plan));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("Cannot open " + cutOff + ": the workbook cannot be read (")) << *message;
}

// Plan.xls wins whenever it is there; without it, exactly one of Plan.xlsx and Plan.ods must be
// present. Names must match exactly, capitals included, so plan.xls, plan.xlsx, Plan.csv and
// Plan.ods.bak never count.
TEST(DownloadWorkbook, PlanXlsFirstThenTheOneOtherWorkbook)
{
    struct Case {
        std::vector<const char*> files;
        const char* chosen;   // or nullptr
        std::string message;  // when refused; "<dir>" stands for the folder
    };
    const std::string NoPlanHere = "Cannot open <dir>/Plan.xls: no such file; choose a workbook (.xls, .xlsx or "
                                   ".ods) with ImportPlan, or put the plan there as Plan.xls, Plan.xlsx or Plan.ods";
    const Case cases[] = {
        {{"Plan.xls"}, "Plan.xls", {}},
        {{"Plan.xls", "Plan.xlsx", "Plan.ods"}, "Plan.xls", {}},
        {{"Plan.xlsx"}, "Plan.xlsx", {}},
        {{"Plan.ods"}, "Plan.ods", {}},
        {{"Plan.xlsx", "plan.xls", "Plan.csv"}, "Plan.xlsx", {}},
        {{"Plan.xlsx", "Plan.ods"},
         nullptr,
         "Cannot choose the plan: both <dir>/Plan.xlsx and <dir>/Plan.ods are there and no Plan.xls; keep only "
         "the one that holds the plan"},
        {{}, nullptr, NoPlanHere},
        {{"plan.xlsx", "Plan.ods.bak"}, nullptr, NoPlanHere},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string present;
        for (const char* file : c.files) {
            // Each file holds a single byte: the choice goes by name alone, and no content is
            // read.
            writeFile(dir / file, std::vector<std::uint8_t>{1});
            present += std::string(file) + " ";
        }
        SCOPED_TRACE(present);
        const auto choice = chooseDownloadWorkbook(dir.path());
        if (c.chosen) {
            EXPECT_EQ(messageOf(choice), std::nullopt);
            // The guard keeps a failed choice from being dereferenced after the first expectation
            // has already reported it.
            if (choice) {
                EXPECT_EQ(*choice, dir / c.chosen);
            }
            continue;
        }
        std::string message = c.message;
        // Replaces every "<dir>" placeholder with the temporary folder; 5 is the length of
        // "<dir>".
        for (std::size_t at; (at = message.find("<dir>")) != std::string::npos;)
            message.replace(at, 5, dir.path().string());
        EXPECT_EQ(messageOf(choice), message);
    }
}
