// SPDX-License-Identifier: GPL-3.0-or-later
// Received bytes travel from the receive handler to the transfer code as
// two-digit hexadecimal texts; these turn them into text and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolbox {

// "00".."FF": upper case, always two digits.
std::string hexByteText(std::uint8_t value);

// The meter's parser: an empty text reads as 0 and becomes "0" in the caller.
double HexVal(std::string& Text);

// The finder's parser: the same value; never changes the caller's text.
double XVAL(const std::string& Text);

}  // namespace toolbox
