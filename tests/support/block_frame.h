// SPDX-License-Identifier: GPL-3.0-or-later
// A block as it goes on the line: SOH, number, its complement, the 128 data
// bytes, CRC-16/XMODEM high byte, then low byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "link/crc16.h"

namespace toolbox::testing {

inline std::vector<std::uint8_t> blockFrame(std::uint8_t number, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> bytes(3 + data.size());
    bytes[0] = 1;
    bytes[1] = number;
    bytes[2] = static_cast<std::uint8_t>(255 - number);
    std::copy(data.begin(), data.end(), bytes.begin() + 3);
    const std::uint16_t crc = crc16Xmodem(data);
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return bytes;
}

}  // namespace toolbox::testing
