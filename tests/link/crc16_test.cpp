// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "link/crc16.h"

using namespace toolbox;

TEST(Crc16, PublishedCheckValueAndHandWorkedBlocks)
{
    constexpr std::string_view check = "123456789";
    // The nine ASCII digits are the usual check input for this CRC variant.
    EXPECT_EQ(crc16Xmodem(std::vector<std::uint8_t>(check.begin(), check.end())), 0x31C3);

    std::vector<std::uint8_t> block(128, 0);
    // A zero start value and all-zero data leave the register at zero.
    EXPECT_EQ(crc16Xmodem(block), 0);
    // 127 zeros, then 0x01: the polynomial itself.
    block[127] = 0x01;
    EXPECT_EQ(crc16Xmodem(block), 0x1021);
}
