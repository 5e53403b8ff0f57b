// SPDX-License-Identifier: GPL-3.0-or-later
// The block check of the download: CRC-16/XMODEM (polynomial 0x1021, start 0,
// no reflection, no final exclusive-or).
#pragma once

#include <cstdint>
#include <span>

namespace toolbox {

std::uint16_t crc16Xmodem(std::span<const std::uint8_t> bytes);

}  // namespace toolbox
