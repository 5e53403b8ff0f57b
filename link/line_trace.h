// SPDX-License-Identifier: GPL-3.0-or-later
// A wire trace: wraps a serial line and writes every session call, every
// byte written and every byte read to a log, so that a failed transfer can be
// diagnosed from the log. Every write is a line of its own with its own time
// stamp, and every line is flushed at once: the waits between writes show,
// and a program that is killed loses nothing it has traced.
#pragma once

#include <functional>
#include <ostream>

#include "serial_line.h"

namespace toolbox {

class TracedSerialLine : public SerialLine {
public:
    // Seconds since some fixed start; the stamp of each line.
    using Clock = std::function<double()>;

    // Stamps lines with the seconds since construction on the steady clock.
    TracedSerialLine(SerialLine& line, std::ostream& log);
    TracedSerialLine(SerialLine& line, std::ostream& log, Clock clock);

    Result<> open(const PortChoice& port) override;
    void close() override;
    bool isOpen() const override { return m_line.isOpen(); }
    Micros now() const override { return m_line.now(); }
    LineStatus write(std::span<const std::uint8_t> bytes) override;
    LineStatus read(Bytes& into, Micros deadline) override;
    LineStatus sleepUntil(Micros time) override;
    void discardInput() override { m_line.discardInput(); }
    void discardOutput() override { m_line.discardOutput(); }
    void drain() override;
    std::string lostReason() const override { return m_line.lostReason(); }
    // Logs nothing: it may run in a signal handler. The next call that ends
    // Cancelled says so.
    void cancel() override { m_line.cancel(); }

private:
    // Writes one line, "  12.345678 <tag> <text>", and flushes it.
    void line(const char* tag, const std::string& text = {});
    // Logs the first call that found the line lost or cancelled.
    LineStatus noted(LineStatus status);

    SerialLine& m_line;
    std::ostream& m_log;
    Clock m_clock;
    LineStatus m_noted = LineStatus::Ok;
};

}  // namespace toolbox
