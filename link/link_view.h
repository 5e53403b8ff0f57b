// SPDX-License-Identifier: GPL-3.0-or-later
// What the link shows on its main window. The window implements it; the link
// never touches a widget.
#pragma once

#include <cstdint>
#include <string>

namespace toolbox {

class LinkView {
public:
    virtual ~LinkView() = default;

    // The port lamp: cyan while open, red while closed.
    virtual void setLamp(bool portOpen) = 0;
    // The one-line message line.
    virtual void showMessage(const std::string& text) = 0;
    // Makes the progress bar visible with the given maximum and value 0, for
    // a transfer of `blocks` blocks (its value counts them).
    virtual void showProgress(int maximum, int blocks) = 0;
    virtual void setProgress(int value) = 0;
    // Each byte of a single reply, for the finder's receive log.
    virtual void logReplyByte(std::uint8_t) {}
    // A transfer begins (true) or has ended (false).
    virtual void transferRunning(bool) {}
};

}  // namespace toolbox
