// SPDX-License-Identifier: GPL-3.0-or-later
// The device end of a serial line, as the simulators see it: the tool's bytes
// reach it one at a time, and each may bring an answer that goes back as one
// write.
#pragma once

#include <cstdint>
#include <vector>

namespace toolbox {

class DeviceSide {
public:
    virtual ~DeviceSide() = default;
    // Takes one byte from the line; returns the bytes to send back (often none).
    virtual std::vector<std::uint8_t> onByte(std::uint8_t byte) = 0;
    // True once the device has put the line down; nothing more is exchanged.
    virtual bool hungUp() const { return false; }
};

}  // namespace toolbox
