// SPDX-License-Identifier: GPL-3.0-or-later
// One channel of a plan as typed values in the units both devices store: a
// position in tenths of a degree, the name as stored, whole MHz and kS/s.
// Only each tool's record writer turns it into bytes, and the C-source
// listing into text; a saved file is written from it, never read back into it.
#pragma once

#include <cstdint>

#include "plan/channel_name.h"

namespace toolbox {

struct StoredChannel {
    unsigned position = 0;          // tenths of a degree, 0..65535
    std::uint8_t hemisphere = 0;    // the W/E cell's first byte
    ChannelName name{};
    unsigned frequency = 0;         // MHz; a record refuses what it cannot hold
    std::uint8_t polarisation = 0;  // the H/V cell's first byte
    bool tone = false;              // 22 kHz on; the meter's records alone hold it
    unsigned symbolRate = 0;        // kS/s, 0..65535, bit 15 as the plan gave it
    unsigned lo = 0;                // MHz, 0..65535

    bool operator==(const StoredChannel&) const = default;
};

}  // namespace toolbox
