// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "link/crc16.h"

using namespace toolbox;

TEST(Crc16, PublishedCheckValues)
{
    constexpr std::string_view check = "123456789";
    const std::vector<std::uint8_t> bytes(check.begin(), check.end());
    EXPECT_EQ(crc16Xmodem(bytes), 0x31C3);

    std::array<std::uint8_t, 130> zeros{};
    EXPECT_EQ(CRC16A(zeros), 0);
}

TEST(Crc16, Crc16aReadsOnlyPositions1To128)
{
    std::array<std::uint8_t, 130> buffer{};
    buffer[0] = 0xFF;    // unused
    buffer[129] = 0xFF;  // unused
    EXPECT_EQ(CRC16A(buffer), 0);
    // One byte 0x01 at position 128 (the last data byte): CRC of 127 zeros then 0x01.
    buffer[128] = 0x01;
    EXPECT_EQ(CRC16A(buffer), 0x1021);
}
