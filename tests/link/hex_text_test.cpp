// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/hex_text.h"

using namespace toolbox;

TEST(HexText, ByteTextIsTwoUpperCaseDigits)
{
    // Each byte, 6 and 21 included, prints as exactly two upper-case hex digits, with a leading
    // zero below 16.
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "00"}, {6, "06"}, {21, "15"}, {0xAB, "AB"}, {255, "FF"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(hexByteText(value), text) << int(value);
}

TEST(HexText, ParsersAgreeOnEveryNonEmptyText)
{
    // Both readers must give the same value for each text: "100" is 1*256, "1A" is 16+10, and "1."
    // reads as "11" = 17.
    const std::pair<const char*, double> cases[] = {
        {"06", 6},   {"FF", 255}, {"ff", 255}, {"1A", 26}, {"0x1F", 31},  // x skipped, no digit position
        {"G7", 7},   {"zz", 0},   {"00", 0},   {"100", 256},
        {"1.", 17},  // '.' repeats the digit before it
        {"-1", 1},   // ... or 0 at the start
    };
    for (const auto& [text, value] : cases) {
        std::string meterText = text;
        EXPECT_EQ(HexVal(meterText), value) << text;
        EXPECT_EQ(meterText, text) << "HexVal changed a non-empty text";
        EXPECT_EQ(XVAL(text), value) << text;
    }
}

TEST(HexText, EmptyTextReadsZeroButOnlyHexValRewritesIt)
{
    // HexVal rewrites an empty text to "0" through its reference, while XVAL reads its text
    // without changing it.
    std::string meterText;
    EXPECT_EQ(HexVal(meterText), 0);
    EXPECT_EQ(meterText, "0");

    const std::string finderText;
    EXPECT_EQ(XVAL(finderText), 0);
    EXPECT_EQ(finderText, "");
}
