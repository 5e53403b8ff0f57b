// SPDX-License-Identifier: GPL-3.0-or-later
// A byte as the tools show it: two upper-case hexadecimal digits ("0A").
#pragma once

#include <cstdint>
#include <string>

namespace toolbox {

inline std::string hexByteText(std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

}  // namespace toolbox
