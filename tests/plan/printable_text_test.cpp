// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from the user's files printed or shown: control characters come out
// as their codes, so a plan cannot drive the terminal.
#include <gtest/gtest.h>

#include "plan/printable_text.h"

using namespace toolbox;

TEST(PrintableText, ShowsControlCharactersAsTheirCodes)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"SAT A1", "SAT A1"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // retitles the terminal
        {"Row 3\x1b[2J", "Row 3\\x1b[2J"},          // clears the screen
        {"x\rdone", "x\\x0ddone"},                    // overwrites the line
        {std::string("a\0b", 3), "a\\x00b"},
        {"del\x7f", "del\\x7f"},
        {"line 1\nline 2\tend", "line 1\nline 2\tend"},
        {"Caf\xc3\xa9 \xe9", "Caf\xc3\xa9 \xe9"},  // bytes above 0x7F stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(printableText(c.text), c.shown) << c.shown;
}
