// A wire trace: wraps a serial port and writes every session call, every
// byte written and every byte read to a log, so that a failed transfer can be
// diagnosed from the log. Consecutive writes share one line.
#pragma once

#include <chrono>
#include <ostream>

#include "platform.h"

namespace toolbox {

class TracedSerialPort : public SerialPort {
public:
    TracedSerialPort(SerialPort& port, std::ostream& log);

    bool isOpen() const override { return m_port.isOpen(); }
    void configure(const PortSettings& settings) override;
    bool open() override;
    void close() override;
    void discardOutput() override;
    void discardInput() override;
    Bytes readAll() override;
    bool write(const Bytes& bytes) override;
    void drain() override;
    std::string deviceName() const override { return m_port.deviceName(); }
    std::string errorString() const override { return m_port.errorString(); }

private:
    // Starts a new log line: "  12.345678 <tag>".
    std::ostream& line(const char* tag);
    void endWrites();

    SerialPort& m_port;
    std::ostream& m_log;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    bool m_inWrites = false;
};

}  // namespace toolbox
