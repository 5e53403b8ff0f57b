// SPDX-License-Identifier: GPL-3.0-or-later
#include "crc16.h"

namespace toolbox {

std::uint16_t crc16Xmodem(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0;
    for (std::uint8_t byte : bytes) {
        // Each byte enters the high eight bits. Each of the eight shifts then exclusive-ors 0x1021
        // in when the top bit falls out.
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

}  // namespace toolbox
