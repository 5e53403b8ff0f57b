// SPDX-License-Identifier: GPL-3.0-or-later
// A transfer's view that records what it was shown.
#pragma once

#include <string>
#include <vector>

#include "app/transfer_view.h"

namespace toolbox::testing {

// Keeps every call it gets, in order, so a test can check both the last state and the whole
// sequence.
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
        // A new bar starts at 0, so each showProgress call leaves a 0 in the history before its
        // setProgress values.
        progress.push_back(0);
    }
    void setProgress(int value) override { progress.push_back(value); }
    void logReplyByte(std::uint8_t byte) override { logged.push_back(byte); }

    std::string lastMessage() const { return messages.empty() ? "" : messages.back(); }
    // Returns -1 before any progress was shown, which a test can tell apart from a bar at 0.
    int lastProgress() const { return progress.empty() ? -1 : progress.back(); }
};

}  // namespace toolbox::testing
