// SPDX-License-Identifier: GPL-3.0-or-later
// One grid row as a stored channel, and that channel as the meter's 32-byte
// channel record.
#include <gtest/gtest.h>

#include "meter/channel_record.h"
#include "byte_text.h"
#include "problem_text.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The record of the fixture's row, laid out as the offsets in CellsAndTheirBytes place it.
// Longitude in tenths, low byte first, is at 0 (192 = 0xC0). The W/E character is at 2, the name
// padded to 20 at 3, 0xFF at 23 and the tone byte at 24. Frequency, H/V, SR and LO follow, each
// 16-bit value low byte first (11494 = 0x2CE6 gives E6 2C).
const Bytes ExampleRecord = Bytes{0xC0, 0x00, 0x45} + text("SAT A1              ") +
                            Bytes{0xFF, 0x00, 0xE6, 0x2C, 0x48, 0x6C, 0x6B, 0x16, 0x26};

// A grid whose row 1 is the example channel; `change` edits column c of it.
struct RowFixture {
    PlanGrid grid;

    // Fills columns 0..8 of row 1, in the grid's order NO., Longitude, W/E, Name, Freq, H/V, 22K,
    // SR, LO, with a row that converts without refusal.
    RowFixture()
    {
        const char* cells[] = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
        for (int c = 0; c < 9; ++c)
            grid.setCell(1, c, cells[c]);
    }
    std::optional<std::string> convert(int column, const std::string& text)
    {
        // Overwrites only the one cell, so every other column keeps the example's value. A refusal
        // can therefore come only from that column.
        grid.setCell(1, column, text);
        // messageOf gives the first refusal's sentence, or nullopt when the row converts.
        return messageOf(channelOfRow(grid, 1));
    }
    // The record of row 1; the row converts.
    Bytes record() const
    {
        // value() requires a converting row; each test checks convert or messageOf for nullopt
        // before calling record().
        const ChannelRecord record = encodeChannelRecord(channelOfRow(grid, 1).value());
        return Bytes(record.begin(), record.end());
    }
};

// The sentences of a row's refusals, as the windows and the command line show them.
std::vector<std::string> faultLines(const PlanGrid& grid, int row)
{
    std::vector<std::string> lines;
    for (const Problem& refusal : channelRowRefusals(grid, row))
        lines.push_back(problemMessage(refusal));
    return lines;
}

}  // namespace

TEST(ChannelRecord, ExampleChannel)
{
    RowFixture f;
    ASSERT_EQ(messageOf(channelOfRow(f.grid, 1)), std::nullopt);
    EXPECT_EQ(f.record(), ExampleRecord);
}

TEST(ChannelRecord, CellsAndTheirBytes)
{
    struct Case {
        int column;
        const char* text;
        int offset;     // first record byte the cell gives
        Bytes expected;
    };
    // Each case changes one cell and checks only the bytes that cell gives. The name keeps
    // letters, digits, space and . - / but drops characters such as ( ) _ ° " ' and the comma; it
    // is cut at 20 and padded with spaces. The tone byte is 0x00 only for exactly "OFF". W/E and
    // H/V store the cell's first byte as it is. Spaces in " 1 3 . 0" and the °E after 13 do not
    // stop a number.
    const Case cases[] = {
        {3, "TEST (13E)", 3, text("TEST 13E            ")},
        {3, "ABCDEFGHIJKLMNOPQRSTUVWXY", 3, text("ABCDEFGHIJKLMNOPQRST")},
        {3, "a.b-c/d e_f\xB0g\"h'i,j", 3, text("a.b-c/d efghij      ")},
        {3, "", 3, text("                    ")},
        {3, "(\xE4)", 3, text("                    ")},
        {6, "OFF", 24, {0x00}},
        {6, "off", 24, {0xFF}},
        {6, "ON", 24, {0xFF}},
        {6, "", 24, {0xFF}},
        {6, "OFF ", 24, {0xFF}},
        {1, "19.25", 0, {0xC0, 0x00}},    // 192.5 tenths: half to even
        {1, "19.75", 0, {0xC6, 0x00}},    // 197.5 tenths
        {1, "3276.7", 0, {0xFF, 0x7F}},
        {1, "0", 0, {0x00, 0x00}},
        {1, "-0.04", 0, {0x00, 0x00}},    // rounds to 0: in range
        {1, " 1 3 . 0", 0, {0x82, 0x00}},
        {1, "13\xB0" "E", 0, {0x82, 0x00}},
        {2, "W", 2, {0x57}},
        {2, "West", 2, {0x57}},
        {2, "x", 2, {0x78}},
        {2, "\xB0", 2, {0xB0}},
        {4, "11494.5", 25, {0xE6, 0x2C}},  // half to even
        {4, "11495.5", 25, {0xE8, 0x2C}},
        {4, "65535", 25, {0xFF, 0xFF}},
        {4, "abc", 25, {0x00, 0x00}},
        {5, "V", 27, {0x56}},
        {7, "45000", 28, {0xC8, 0xAF}},
        {8, "5150 ", 30, {0x1E, 0x14}},
    };
    for (const Case& c : cases) {
        RowFixture f;
        // A fresh fixture per case, so one case's cell never leaks into the next.
        ASSERT_EQ(f.convert(c.column, c.text), std::nullopt) << c.text;
        const Bytes record = f.record();
        // Slices the record at the case's offset, for example column 4 at 25: "11495.5" rounds
        // half to even to 11496 = 0x2CE8, giving E8 2C.
        EXPECT_EQ(Bytes(record.begin() + c.offset, record.begin() + c.offset + c.expected.size()), c.expected)
            << "column " << c.column << " \"" << c.text << '"';
    }
}

TEST(ChannelRecord, RefusesCellsNoRecordCanHold)
{
    // "3276.76" is 32767.6 tenths, which rounds to 32768, one above 3276.7. "65535.5" rounds half
    // to even to 65536. "1e400" overflows a double, so the message prints inf. A negative value is
    // refused unless it rounds to 0.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "-1", "Row 1: Longitude -1 is out of range 0..3276.7"},
        {1, "3276.76", "Row 1: Longitude 3276.76 is out of range 0..3276.7"},
        {1, "1e400", "Row 1: Longitude inf is out of range 0..3276.7"},
        {1, "1e100", "Row 1: Longitude 1e+100 is out of range 0..3276.7"},
        {2, "", "Row 1: W/E is empty"},
        {4, "65535.5", "Row 1: Freq 65535.5 is out of range 0..65535"},
        {4, "-3", "Row 1: Freq -3 is out of range 0..65535"},
        {5, "", "Row 1: H/V is empty"},
        {7, "100000", "Row 1: SR 100000 is out of range 0..65535"},
        {8, "70000", "Row 1: LO 70000 is out of range 0..65535"},
    };
    for (const auto& [column, text, message] : cases) {
        RowFixture f;
        EXPECT_EQ(f.convert(column, text), message);
    }

    RowFixture f;
    f.grid.setCell(1, 2, "");
    f.grid.setCell(1, 8, "-5");
    // W/E in column 2 comes before H/V in 5 and LO in 8, so only its sentence is returned though
    // three cells are bad.
    EXPECT_EQ(f.convert(5, ""), "Row 1: W/E is empty") << "the first problem in column order";

    PlanGrid grid;
    // Column 0 is never set and "1" serves as W/E and H/V. Since LO is the only refusal, none of
    // these is refused.
    for (int c = 1; c < 9; ++c)
        grid.setCell(12, c, "1");
    grid.setCell(12, 8, "70000");
    EXPECT_EQ(messageOf(channelOfRow(grid, 12)), "Row 12: LO 70000 is out of range 0..65535");
    // Rows 0 and 301 lie just outside 1..300 and are refused with the row alone.
    EXPECT_EQ(messageOf(channelOfRow(grid, 301)), "Row 301 is beyond the plan table's rows 1..300");
    EXPECT_EQ(messageOf(channelOfRow(grid, 0)), "Row 0 is beyond the plan table's rows 1..300");
}

TEST(ChannelRecord, ListsEveryFaultOfARowInColumnOrder)
{
    RowFixture f;
    EXPECT_TRUE(faultLines(f.grid, 1).empty());

    // Set LO first and W/E second to show the list follows column order, not the order of edits.
    f.grid.setCell(1, 8, "70000");
    f.grid.setCell(1, 2, "");
    // Unlike channelOfRow, channelRowRefusals gives every fault of the row, not just the first.
    EXPECT_EQ(faultLines(f.grid, 1),
              (std::vector<std::string>{"Row 1: W/E is empty", "Row 1: LO 70000 is out of range 0..65535"}));
    // A row outside the table gives one refusal and no cell faults.
    EXPECT_EQ(faultLines(f.grid, 301),
              (std::vector<std::string>{"Row 301 is beyond the plan table's rows 1..300"}));
}
