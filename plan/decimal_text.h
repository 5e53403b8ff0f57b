// Numbers typed into plan cells: read leniently, the way the plan files have
// always been read, and rounded the way the meter's records expect.
#pragma once

#include <string_view>

namespace toolbox {

// The text's leading decimal number: blanks anywhere are ignored; an optional
// sign, digits, one decimal point and an exponent are read up to the first
// character that cannot continue the number. No number reads as 0; a number
// too large for a double reads as plus or minus infinity. Never fails.
double leadingDecimalNumber(std::string_view text);

// Nearest integer, an exact half going to the even neighbour (192.5 -> 192).
double roundHalfEven(double value);

}  // namespace toolbox
