// SPDX-License-Identifier: GPL-3.0-or-later
// A serial link on the simulated platform, with a window that records what it
// was shown and a scripted device on the other end of the line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/serial_link.h"
#include "sim/sim_platform.h"

namespace toolbox::testing {

class RecordingView : public LinkView {
public:
    bool lampOpen = false;
    std::vector<bool> lampHistory;
    std::vector<std::string> messages;
    int progressMaximum = -1;
    int progressBlocks = -1;
    std::vector<int> progress;
    std::vector<std::uint8_t> logged;

    void setLamp(bool open) override
    {
        lampOpen = open;
        lampHistory.push_back(open);
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showProgress(int maximum, int blocks) override
    {
        progressMaximum = maximum;
        progressBlocks = blocks;
        progress.push_back(0);
    }
    void setProgress(int value) override { progress.push_back(value); }
    void logReplyByte(std::uint8_t byte) override { logged.push_back(byte); }

    std::string lastMessage() const { return messages.empty() ? "" : messages.back(); }
    int lastProgress() const { return progress.empty() ? -1 : progress.back(); }
};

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
    Bytes reply(ReplyLength);
    for (int k = 0; k < ReplyLength; ++k)
        reply[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    reply[0] = first;
    return reply;
}

struct LinkFixture {
    ScriptedDevice device;
    SimPlatform sim{&device};
    RecordingView view;
    SerialLink link{sim.platform(), view};
    BlockTransfer transfer{link};

    LinkFixture()
    {
        device.clock = &sim.clock;
        device.handshakeReply = sampleReply();
    }

    // Every byte the tool wrote, in order.
    Bytes sentBytes() const
    {
        Bytes bytes;
        for (const SentByte& sent : sim.port.sent())
            bytes.push_back(sent.value);
        return bytes;
    }
};

constexpr SimMicros ms(SimMicros milliseconds)
{
    return milliseconds * 1000;
}

}  // namespace toolbox::testing
