// SPDX-License-Identifier: GPL-3.0-or-later
// Where a transfer shows: the main window, or the console of the command
// line. The transfer's display (transfer_display.h) drives it.
#pragma once

#include <cstdint>
#include <string>

namespace toolbox {

class TransferView {
public:
    virtual ~TransferView() = default;

    // The port lamp: cyan while open, red while closed.
    virtual void setLamp(bool portOpen) = 0;
    // The one-line message line.
    virtual void showMessage(const std::string& text) = 0;
    // Makes the progress bar visible with the given maximum and value 0, for
    // a transfer of `blocks` blocks (its value counts them).
    virtual void showProgress(int maximum, int blocks) = 0;
    virtual void setProgress(int value) = 0;
    // Each byte the device answered with, for the finder's receive log.
    virtual void logReplyByte(std::uint8_t) {}
};

}  // namespace toolbox
