// SPDX-License-Identifier: GPL-3.0-or-later
// The .xls cells FreeXL reads as empty, taken from the workbook stream's BIFF8
// records: a stream worked by hand, record by record, as the Excel binary
// file format documentation lays them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "problem_text.h"
#include "finder/finder_problems.h"
#include "finder/workbook/xls_plan_sheet.h"
#include "finder/workbook/xls_saved_cells.h"

using namespace toolbox;
using namespace toolbox::finder;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Which part of the workbook the walk found damaged, if any.
std::optional<WorkbookDamage> damageOf(const XlsSavedCells& saved)
{
    if (!saved.problem || saved.problem->kind != ProblemKind::WorkbookDamaged)
        return std::nullopt;
    return static_cast<WorkbookDamage>(saved.problem->code);
}

Bytes record(std::uint16_t type, const Bytes& data)
{
    Bytes bytes = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                   static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// FORMULA: row, column, XF, the 8-byte result, flags, chain, the tokens'
// size and the tokens (by default the number 1: ptgInt 1).
Bytes formula(std::uint8_t row, std::uint8_t column, const Bytes& result, const Bytes& tokens = {0x1E, 0x01, 0x00})
{
    Bytes data = {row, 0, column, 0, 0x0F, 0};
    data.insert(data.end(), result.begin(), result.end());
    data.insert(data.end(), {0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(tokens.size()), 0});
    data.insert(data.end(), tokens.begin(), tokens.end());
    return record(0x0006, data);
}

// The globals (BOF, a BOUNDSHEET per sheet, EOF) and then each sheet's
// substream (BOF, its records, EOF).
Bytes workbook(const std::vector<std::pair<std::string, Bytes>>& sheets)
{
    const Bytes bof = record(0x0809, {0x00, 0x06, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Bytes eof = record(0x000A, {});
    std::size_t globals = bof.size() + eof.size();
    for (const auto& [name, cells] : sheets)
        globals += 4 + 8 + name.size();
    Bytes stream = bof;
    std::size_t offset = globals;
    for (const auto& [name, cells] : sheets) {
        Bytes data = {static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                      static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 24),
                      0, 0, static_cast<std::uint8_t>(name.size()), 0};
        data.insert(data.end(), name.begin(), name.end());
        const Bytes sheet = record(0x0085, data);
        stream.insert(stream.end(), sheet.begin(), sheet.end());
        offset += bof.size() + cells.size() + eof.size();
    }
    stream.insert(stream.end(), eof.begin(), eof.end());
    for (const auto& [name, cells] : sheets) {
        stream.insert(stream.end(), bof.begin(), bof.end());
        stream.insert(stream.end(), cells.begin(), cells.end());
        stream.insert(stream.end(), eof.begin(), eof.end());
    }
    return stream;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(XlsSavedCells, ReadsFormulaResultsBooleansAndErrors)
{
    const Bytes cells =
        // B2: 19.2 as an IEEE double, low byte first.
        formula(1, 1, {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x40}) +
        // C2: a text result; the STRING record after it holds "E" in one byte a character.
        formula(1, 2, {0x00, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + record(0x0207, {0x01, 0x00, 0x00, 'E'}) +
        // D2: a text result in UTF-16: "T", "é" (U+00E9), "Ω" (U+03A9, beyond Latin-1).
        formula(1, 3, {0x00, 0, 0, 0, 0, 0, 0xFF, 0xFF}) +
        record(0x0207, {0x03, 0x00, 0x01, 'T', 0x00, 0xE9, 0x00, 0xA9, 0x03}) +
        // E2: TRUE; F2: an empty text; G2: #DIV/0!.
        formula(1, 4, {0x01, 0, 0x01, 0, 0, 0, 0xFF, 0xFF}) + formula(1, 5, {0x03, 0, 0, 0, 0, 0, 0xFF, 0xFF}) +
        formula(1, 6, {0x02, 0, 0x07, 0, 0, 0, 0xFF, 0xFF}) +
        // H2: a text result whose STRING record is cut short (3 characters, 1 there).
        formula(1, 7, {0x00, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + record(0x0207, {0x03, 0x00, 0x00, 'A'}) +
        // BOOLERR: B3 FALSE, C3 #N/A typed in.
        record(0x0205, {2, 0, 1, 0, 0x0F, 0, 0x00, 0x00}) + record(0x0205, {2, 0, 2, 0, 0x0F, 0, 0x2A, 0x01}) +
        // Text results saved as the number 0, as LibreOffice does: ="E" (ptgStr), =CHAR(86) (ptgInt 86,
        // ptgFunc 111), =("A"&"B") (ptgStr, ptgStr, ptgConcat, ptgParen, then a space attribute);
        // =ABS(-2) (ptgInt 2, ptgUminus, ptgFunc 24) makes a number.
        formula(3, 3, Bytes(8, 0), {0x17, 0x01, 0x00, 'E'}) +
        formula(3, 5, Bytes(8, 0), {0x1E, 0x56, 0x00, 0x41, 0x6F, 0x00}) +
        formula(3, 6, Bytes(8, 0), {0x17, 0x01, 0x00, 'A', 0x17, 0x01, 0x00, 'B', 0x08, 0x15, 0x19, 0x40, 0x00, 0x01}) +
        formula(3, 7, {0, 0, 0, 0, 0, 0, 0x00, 0x40}, {0x1E, 0x02, 0x00, 0x13, 0x41, 0x18, 0x00});
    const Bytes stream = workbook({{"Other", formula(1, 1, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F})}, {"SHEET1", cells}});

    const XlsSavedCells saved = xlsSavedCells(stream, "Sheet1");
    EXPECT_EQ(saved.problem, std::nullopt);
    using Kind = XlsSavedCell::Kind;
    const std::vector<std::tuple<int, int, Kind, SheetCell, std::string>> expected = {
        {2, 2, Kind::Value, 19.2, ""},
        {2, 3, Kind::Value, std::string("E"), ""},
        {2, 4, Kind::Value, std::string("T\xE9?"), ""},
        {2, 5, Kind::Value, 1.0, ""},
        {2, 6, Kind::Value, std::string(), ""},
        {2, 7, Kind::FormulaError, SheetCell(), "#DIV/0!"},
        {2, 8, Kind::Unreadable, SheetCell(), ""},
        {3, 2, Kind::Value, 0.0, ""},
        {3, 3, Kind::ErrorConstant, SheetCell(), "#N/A"},
        {4, 4, Kind::TextNotSaved, SheetCell(), ""},
        {4, 6, Kind::TextNotSaved, SheetCell(), ""},
        {4, 7, Kind::TextNotSaved, SheetCell(), ""},
        {4, 8, Kind::Value, 2.0, ""},
    };
    ASSERT_EQ(saved.cells.size(), expected.size()) << "only the sheet named Sheet1, without regard to case";
    for (const auto& [row, column, kind, value, error] : expected) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        const auto found = saved.cells.find({row, column});
        ASSERT_NE(found, saved.cells.end());
        EXPECT_EQ(found->second.kind, kind);
        EXPECT_EQ(found->second.value, value);
        EXPECT_EQ(found->second.error, error);
        EXPECT_EQ(found->second.formula, row != 3) << "BOOLERR cells are constants";
    }
}

TEST(XlsSavedCells, NoSuchSheetGivesNoCellsAndACutOffSheetAProblem)
{
    const Bytes cells = formula(1, 1, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    EXPECT_TRUE(xlsSavedCells(workbook({{"Plan", cells}}), "Sheet1").cells.empty());

    Bytes cut = workbook({{"Sheet1", cells}});
    cut.resize(cut.size() - 6);  // the sheet's EOF and part of its formula are gone
    EXPECT_EQ(damageOf(xlsSavedCells(cut, "Sheet1")), WorkbookDamage::SheetRecordsCutOff);

    Bytes misplaced = workbook({{"Sheet1", cells}});
    misplaced.resize(misplaced.size() - cells.size() - 8);  // the sheet's offset points past the end
    EXPECT_EQ(damageOf(xlsSavedCells(misplaced, "Sheet1")), WorkbookDamage::SheetRecordsNotFound);
}

// Records shorter than their kind at the very end of the stream, where a
// byte read beyond them is beyond the stream: each is left unread. The
// stream is copied into a buffer of its exact size, so that AddressSanitizer
// sees any read past it.
TEST(XlsSavedCells, ShortRecordsAtTheEndOfTheStreamAreLeftUnread)
{
    const Bytes one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const Bytes textResult = {0x00, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // A FORMULA's data: row, column, XF, result, flags, chain, then the
    // tokens' size at bytes 20 and 21.
    const auto formulaData = [](const Bytes& result, std::size_t size) {
        Bytes data = {1, 0, 1, 0, 0x0F, 0};
        data.insert(data.end(), result.begin(), result.end());
        data.resize(size, 0);
        return data;
    };
    struct Case {
        const char* name;
        Bytes lastRecords;
    };
    const Case cases[] = {
        {"FORMULA of 20 bytes", record(0x0006, formulaData(one, 20))},
        {"FORMULA of 21 bytes", record(0x0006, formulaData(one, 21))},
        {"STRING of 2 bytes", formula(1, 2, textResult) + record(0x0207, {0x05, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = workbook({{"Sheet1", c.lastRecords}});
        stream.resize(stream.size() - 4);  // no EOF: the short record ends the stream
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[stream.size()]);
        std::copy(stream.begin(), stream.end(), exact.get());
        const XlsSavedCells saved = xlsSavedCells(std::span(exact.get(), stream.size()), "Sheet1");
        EXPECT_EQ(saved.cells.count({2, 2}), 0u) << "a short FORMULA is no cell";
        EXPECT_EQ(damageOf(saved), WorkbookDamage::SheetRecordsCutOff);
    }

    // A BOUNDSHEET of 7 bytes, one short of its name's length and flags.
    const Bytes globals = record(0x0809, {0x00, 0x06, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                          record(0x0085, {0x20, 0, 0, 0, 0, 0, 6});
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[globals.size()]);
    std::copy(globals.begin(), globals.end(), exact.get());
    const XlsSavedCells saved = xlsSavedCells(std::span(exact.get(), globals.size()), "Sheet1");
    EXPECT_TRUE(saved.cells.empty());
    EXPECT_EQ(saved.problem, std::nullopt);
}

// In the text columns C, D and F a formula's number is the text of its
// number, as a number typed there is; only a result of 0, which is how
// LibreOffice saves a text result in an .xls, is refused.
TEST(XlsCellWithoutValue, FormulaNumbersInTextColumnsAreTakenAndZeroIsRefused)
{
    const std::string notSaved = " holds a formula whose text result was not saved with it (an .xls workbook saved "
                                 "by LibreOffice holds none); save the workbook as .xlsx or .ods, or put the value "
                                 "itself there";
    const Bytes three = {0, 0, 0, 0, 0, 0, 0x08, 0x40};
    const Bytes onePlusTwo = {0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03};   // =1+2
    const Bytes oneMinusOne = {0x1E, 0x01, 0x00, 0x1E, 0x01, 0x00, 0x04};  // =1-1
    struct Case {
        const char* what;
        Bytes cells;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"D2 =1+2", formula(1, 3, three, onePlusTwo), std::nullopt},
        {"C2 and F2 =1+2", formula(1, 2, three, onePlusTwo) + formula(1, 5, three, onePlusTwo), std::nullopt},
        {"D2 =1-1", formula(1, 3, Bytes(8, 0), oneMinusOne), "row 2, column D" + notSaved},
        {"F3 =1-1 after D2 =1+2", formula(1, 3, three, onePlusTwo) + formula(2, 5, Bytes(8, 0), oneMinusOne),
         "row 3, column F" + notSaved},
        {"E2 =1-1, a number column", formula(1, 4, Bytes(8, 0), oneMinusOne), std::nullopt},
        {"D2 =\"E\" saved as 0", formula(1, 3, Bytes(8, 0), {0x17, 0x01, 0x00, 'E'}), "row 2, column D" + notSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XlsSavedCells saved = xlsSavedCells(workbook({{"Sheet1", c.cells}}), "Sheet1");
        ASSERT_EQ(saved.problem, std::nullopt);
        // Named by the workbook it refuses, as the reader names it.
        std::optional<Problem> refusal = xlsCellWithoutValue(saved);
        if (refusal)
            refusal->file = "x.xls";
        EXPECT_EQ(messageOf(refusal), c.refusal ? std::optional("Cannot import x.xls: " + *c.refusal) : std::nullopt);
    }
    const XlsSavedCells name = xlsSavedCells(workbook({{"Sheet1", formula(1, 3, three, onePlusTwo)}}), "Sheet1");
    EXPECT_EQ(name.cells.at({2, 4}).value, SheetCell(3.0)) << "the import reads it as the name \"3\"";
}
