// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace toolbox {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text without blanks, cut where it stops being a number; the parts kept
// in the plain form that from_chars reads (no leading '+').
struct NumberText {
    bool negative = false;
    std::string mantissa;  // digits with at most one '.'
    long exponent = 0;     // clamped far beyond any double's range
    bool hasDigits = false;
    bool whole = false;    // the number ran to the end of the text
};

NumberText scan(std::string_view text)
{
    std::string packed;
    for (char c : text) {
        if (!isBlank(c))
            packed += c;
    }
    NumberText number;
    std::size_t i = 0;
    if (i < packed.size() && (packed[i] == '+' || packed[i] == '-'))
        number.negative = packed[i++] == '-';
    bool point = false;
    for (; i < packed.size(); ++i) {
        if (isDigit(packed[i])) {
            number.hasDigits = true;
            number.mantissa += packed[i];
        } else if (packed[i] == '.' && !point) {
            point = true;
            number.mantissa += '.';
        } else {
            break;
        }
    }
    // An exponent counts only with at least one digit after "e", "e+" or "e-".
    if (number.hasDigits && i < packed.size() && (packed[i] == 'e' || packed[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < packed.size() && (packed[j] == '+' || packed[j] == '-'))
            negativeExponent = packed[j++] == '-';
        const std::size_t firstDigit = j;
        long exponent = 0;
        for (; j < packed.size() && isDigit(packed[j]); ++j)
            exponent = std::min(exponent * 10 + (packed[j] - '0'), 1000000L);
        if (j == firstDigit)
            j = i;  // "e" without digits is not part of the number
        number.exponent = negativeExponent ? -exponent : exponent;
        i = j;
    }
    number.whole = i == packed.size();
    return number;
}

// Decimal order of magnitude of the number's first significant digit, enough
// to tell an overflow from an underflow.
long magnitude(const NumberText& number)
{
    const std::size_t point = number.mantissa.find('.');
    const std::string integer = number.mantissa.substr(0, point);
    const std::size_t firstSignificant = integer.find_first_not_of('0');
    if (firstSignificant != std::string::npos)
        return static_cast<long>(integer.size() - firstSignificant) + number.exponent;
    const std::string fraction = point == std::string::npos ? "" : number.mantissa.substr(point + 1);
    return -static_cast<long>(fraction.find_first_not_of('0')) + number.exponent;
}

}  // namespace

double leadingDecimalNumber(std::string_view text)
{
    const NumberText number = scan(text);
    if (!number.hasDigits)
        return 0;
    const std::string plain = number.mantissa + "e" + std::to_string(number.exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range)
        value = magnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return number.negative ? -value : value;
}

bool isWholeDecimalNumber(std::string_view text)
{
    const NumberText number = scan(text);
    return number.hasDigits && number.whole;
}

std::string decimalNumberText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())  // too long written out: exponent form
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

std::string tenthsText(unsigned tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace toolbox
