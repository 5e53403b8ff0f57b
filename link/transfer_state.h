// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer state one main window owns: what the receive handler, the two
// timers and the block sender share while a transfer waits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace toolbox {

constexpr int RxCapacity = 2049;  // RxData(0..2048)

struct TransferState {
    // Received bytes as two-digit upper-case hexadecimal texts.
    std::array<std::string, RxCapacity> RxData;
    std::int16_t RxCount = 0;     // entries stored in the running counted reply
    std::int16_t RxExpected = 0;  // entries that complete a counted reply
    bool RxDone = false;          // a reply is complete
    std::uint8_t RxMode = 0;      // 1: counted reply; anything else: single reply
    bool TimedOut = false;        // set by Timer2
    bool DelayDone = false;       // set by Timer1
    // Data bytes of the block being sent at 1..128; 0 and 129 unused.
    std::array<std::uint8_t, 130> BlockBuf{};
};

}  // namespace toolbox
