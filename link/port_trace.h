// SPDX-License-Identifier: GPL-3.0-or-later
// A wire trace: wraps a serial port and writes every session call, every
// byte written and every byte read to a log, so that a failed transfer can be
// diagnosed from the log. Every write is a line of its own with its own time
// stamp, and every line is flushed at once: the waits between writes show,
// and a program that is killed loses nothing it has traced.
#pragma once

#include <functional>
#include <ostream>

#include "platform.h"

namespace toolbox {

class TracedSerialPort : public SerialPort {
public:
    // Seconds since some fixed start; the stamp of each line.
    using Clock = std::function<double()>;

    // Stamps lines with the seconds since construction on the steady clock.
    TracedSerialPort(SerialPort& port, std::ostream& log);
    TracedSerialPort(SerialPort& port, std::ostream& log, Clock clock);

    bool isOpen() const override { return m_port.isOpen(); }
    void configure(const PortSettings& settings) override;
    bool open() override;
    OpenFailure openFailure() const override { return m_port.openFailure(); }
    void close() override;
    void discardOutput() override;
    void discardInput() override;
    Bytes readAll() override;
    bool write(const Bytes& bytes) override;
    void drain() override;
    std::string errorString() const override { return m_port.errorString(); }

private:
    // Writes one line, "  12.345678 <tag> <text>", and flushes it.
    void line(const char* tag, const std::string& text = {});

    SerialPort& m_port;
    std::ostream& m_log;
    Clock m_clock;
};

}  // namespace toolbox
