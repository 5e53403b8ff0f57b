// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C (SIGINT) and SIGTERM while the command line works: the signal
// handler only notes the signal and writes a byte to a pipe; the event loop
// sees the pipe and runs the reaction, so that it may do anything the link
// does. A second signal ends the program at once.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace toolbox {

class InterruptWatch {
public:
    // One watch at a time. `onInterrupt` runs on the event loop, at the next
    // event pass after the signal.
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, or 0; set in the handler itself, so it is true
    // also before the event loop has run.
    int signalNumber() const;

private:
    std::function<void()> m_onInterrupt;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace toolbox
