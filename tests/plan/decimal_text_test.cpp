// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers in plan cells: the lenient leading-number reading and the rounding
// of halves to the even neighbour.
#include <gtest/gtest.h>

#include <limits>

#include "plan/decimal_text.h"

using namespace toolbox;

TEST(DecimalText, LeadingNumber)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that cannot continue the number. Spaces and tabs are
    // skipped even between digits, and text with no leading number gives 0. For example, " 1 9 . 2
    // " reads 19.2, "1,5" reads 1, "2e+" reads 2 because an exponent without digits is dropped,
    // and 1e400 overflows to infinity.
    const std::pair<const char*, double> cases[] = {
        {"19.2", 19.2},       {"9750 ", 9750},     {" 1 9 . 2 ", 19.2}, {"1 000", 1000},
        {"\t42\r\n", 42},     {"-1", -1},          {"+5", 5},           {"- 3", -3},
        {"12abc", 12},        {"12\xB0", 12},      {"1.2.3", 1.2},      {"1,5", 1},
        {".5", 0.5},          {"5.", 5},           {"1e3", 1000},       {"1E-2", 0.01},
        {"2.5e+1x", 25},      {"2e", 2},           {"2e+", 2},          {"2ex", 2},
        {"", 0},              {"abc", 0},          {"-", 0},            {".", 0},
        {"e5", 0},            {"0x1F", 0},         {"--1", 0},          {"1e400", infinity},
        {"-1e400", -infinity}, {"1e-400", 0},      {"0.0001e-400", 0},  {"1e99999999999999999999", infinity},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leadingDecimalNumber(text), expected) << '"' << text << '"';
}

TEST(DecimalText, WholeNumberHoldsNothingMore)
{
    // The whole text, spaces aside, must be a single number. "11l78" fails here even though its
    // leading number is 11, and blank text is not a number.
    const std::pair<const char*, bool> cases[] = {
        {"19.2", true},  {" 1 9 . 2 ", true}, {"9750 ", true}, {"-1", true},   {"1e3", true},  {"2.5E-1", true},
        {".5", true},    {"5.", true},        {"11l78", false}, {"abc", false}, {"", false},   {"  ", false},
        {"12\xB0", false}, {"1.2.3", false},   {"1,5", false},  {"2e", false},  {"2e+", false}, {".", false},
        {"-", false},    {"0x1F", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(isWholeDecimalNumber(text), expected) << '"' << text << '"';
}

TEST(DecimalText, RoundsHalvesToEven)
{
    // Only exact halves go to the even neighbour: 192.5 gives 192 and 197.5 gives 198. Values just
    // off a half, such as 3.4999 or 191.99999, round to the nearest whole number as usual.
    const std::pair<double, double> cases[] = {
        {192.5, 192}, {197.5, 198}, {0.5, 0},   {1.5, 2},     {2.5, 2},   {-1.5, -2},
        {-0.5, 0},    {3.4999, 3},  {3.5001, 4}, {191.99999, 192}, {7, 7}, {65535.4, 65535},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(DecimalText, DegreesToTenths)
{
    // Degrees become tenths by multiplying by 10 and rounding halves to even. "19.25" gives 192.5,
    // which becomes 192, and "19.75" gives 197.5, which becomes 198.
    const std::pair<const char*, double> cases[] = {
        {"19.2", 192}, {"19.25", 192}, {"19.75", 198}, {"19.35", 194}, {"3276.7", 32767}, {"0", 0},
    };
    for (const auto& [text, tenths] : cases)
        EXPECT_EQ(roundHalfEven(leadingDecimalNumber(text) * 10), tenths) << text;
}
