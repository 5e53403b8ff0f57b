// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C (SIGINT) and SIGTERM while the command line works: the signal
// handler notes the signal and cancels the serial line, which ends the
// transfer's wait at once (cancelling is safe in a signal handler). A second
// signal ends the program the default way.
#pragma once

#include "link/serial_line.h"

namespace toolbox {

class InterruptWatch {
public:
    // One watch at a time.
    explicit InterruptWatch(SerialLine& line);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, or 0.
    int signalNumber() const;
};

}  // namespace toolbox
