// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted device on the other end of a simulated line: it answers the
// start byte with the handshake bytes a test gives, and each frame as the
// test says.
#pragma once

#include <functional>
#include <vector>

#include "sim/device_side.h"
#include "sim/sim_clock.h"

namespace toolbox {
using Bytes = std::vector<std::uint8_t>;
}

namespace toolbox::testing {

// One frame as the device saw it.
struct ReceivedFrame {
    SimMicros at;      // when its first byte reached the device
    Bytes bytes;       // all 133 bytes
    int number() const { return bytes[1]; }
};

// The device end, scripted: answers the byte 100 with `handshakeReply`, splits
// what follows into 133-byte frames and answers each with `answerFor(frame
// index from 0, frame)`. Bytes after the frames (the end byte) go to `trailer`.
class ScriptedDevice : public DeviceSide {
public:
    Bytes handshakeReply;
    std::function<Bytes(int index, const ReceivedFrame&)> answerFor = [](int, const ReceivedFrame&) {
        return Bytes{6};
    };
    SimClock* clock = nullptr;

    bool hangUpAfterEndByte = false;

    int handshakes = 0;
    std::vector<ReceivedFrame> frames;
    Bytes trailer;

    Bytes onByte(std::uint8_t byte) override
    {
        if (m_partial.empty()) {
            if (byte == 100) {
                ++handshakes;
                return handshakeReply;
            }
            if (byte != 1) {
                trailer.push_back(byte);
                return {};
            }
            m_startedAt = clock ? clock->now() : 0;
        }
        m_partial.push_back(byte);
        if (m_partial.size() < 133)
            return {};
        frames.push_back({m_startedAt, m_partial});
        m_partial.clear();
        return answerFor(static_cast<int>(frames.size()) - 1, frames.back());
    }

    bool hungUp() const override { return hangUpAfterEndByte && !trailer.empty(); }

private:
    Bytes m_partial;
    SimMicros m_startedAt = 0;
};

// The 512 handshake bytes the tests' devices send: byte 0 is 0x21 (not 6).
inline Bytes sampleReply(std::uint8_t first = 0x21)
{
    Bytes reply(512);
    for (int k = 0; k < 512; ++k)
        reply[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    reply[0] = first;
    return reply;
}

}  // namespace toolbox::testing
