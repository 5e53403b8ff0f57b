// SPDX-License-Identifier: GPL-3.0-or-later
// A serial link on the simulated platform, with a window that records what it
// was shown and a scripted device on the other end of the line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/serial_link.h"
#include "scripted_device.h"
#include "sim/sim_platform.h"

namespace toolbox::testing {

class RecordingView : public TransferView {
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
