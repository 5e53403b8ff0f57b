// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed into plan cells: read leniently, the way the plan files have
// always been read, and rounded the way the meter's records expect.
#pragma once

#include <string>
#include <string_view>

namespace toolbox {

// The text's leading decimal number: blanks anywhere are ignored; an optional
// sign, digits, one decimal point and an exponent are read up to the first
// character that cannot continue the number. No number reads as 0; a number
// too large for a double reads as plus or minus infinity. Never fails.
double leadingDecimalNumber(std::string_view text);

// True when the text is one decimal number and nothing more, blanks aside:
// leadingDecimalNumber reads all of it ("11l78" and "abc" are not).
bool isWholeDecimalNumber(std::string_view text);

// The number as the user would recognise it in a message ("19.2", "-1"), in
// exponent form when it is too long to write out.
std::string decimalNumberText(double value);

// Tenths as a number with one decimal, as the plans write positions: 192 as
// "19.2", 130 as "13.0".
std::string tenthsText(unsigned tenths);

// Nearest integer, an exact half going to the even neighbour (192.5 -> 192).
double roundHalfEven(double value);

}  // namespace toolbox
