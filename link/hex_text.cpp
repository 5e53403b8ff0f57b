// SPDX-License-Identifier: GPL-3.0-or-later
#include "hex_text.h"

#include <cmath>

namespace toolbox {

std::string hexByteText(std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

namespace {

// Keeps hexadecimal digits, '.' and '-'; every kept character takes a digit
// position. A '.' or '-' repeats the digit value before it (0 at the start).
double hexTextValue(std::string_view text)
{
    static constexpr std::string_view kept = "0123456789aAbBcCdDeEfF.-";
    std::string digitsOnly;
    for (char c : text)
        if (kept.find(c) != std::string_view::npos)
            digitsOnly += c;

    double sum = 0;
    int digit = 0;
    const int length = static_cast<int>(digitsOnly.size());
    for (int i = 0; i < length; ++i) {
        const char c = digitsOnly[i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        sum += digit * std::pow(16.0, length - 1 - i);
    }
    return sum;
}

}  // namespace

double HexVal(std::string& Text)
{
    if (Text.empty()) {
        Text.assign(1, '0');
        return 0;
    }
    return hexTextValue(Text);
}

double XVAL(const std::string& Text)
{
    return hexTextValue(Text);
}

}  // namespace toolbox
