// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_case.h"

#include <algorithm>
#include <cctype>

namespace toolbox {

// Strings of different lengths never compare equal; each byte goes to tolower as unsigned char,
// never as a negative value.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace toolbox
