// SPDX-License-Identifier: GPL-3.0-or-later
// The serial line of the programs: a QSerialPort used without an event loop.
// Every wait is one poll() on the port's descriptor and on a cancel
// descriptor, with the time left until its deadline; QSerialPort takes the
// bytes once they are there. The port is made at open() on the thread that
// runs the transfer and belongs to that thread until close().
//
// Between calls the thread may run its event loop with the line open;
// QSerialPort then reads what arrives. A device that hangs up meanwhile
// closes the line (QSerialPort would otherwise try to read it without end),
// and the next call finds it lost.
#pragma once

#include <QSerialPort>
#include <QSocketNotifier>
#include <atomic>
#include <memory>

#include "link/serial_line.h"

namespace toolbox {

class QtSerialLine : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    Result<> open(const PortChoice& port) override;
    void close() override;
    bool isOpen() const override;
    Micros now() const override;
    LineStatus write(std::span<const std::uint8_t> bytes) override;
    LineStatus read(Bytes& into, Micros deadline) override;
    LineStatus sleepUntil(Micros time) override;
    void discardInput() override;
    void discardOutput() override;
    void drain() override;
    std::string lostReason() const override { return m_lostReason; }
    void cancel() override;

private:
    // How a wait ended.
    enum class Wake { Readable, Deadline, Lost, Cancelled };

    // Waits until `deadline` for bytes to read (with `forInput`), the line's
    // loss or cancel(); meanwhile pushes out what QSerialPort still holds to
    // send.
    Wake waitUntil(Micros deadline, bool forInput);
    // Lets QSerialPort read what the driver holds; Lost when the read showed
    // the device gone.
    LineStatus takeFromDriver();
    bool lineHungUp() const;
    void watchForHangUp();
    void stopWatchingForHangUp();
    LineStatus lose(std::string reason);
    // The status of a line that was lost or cancelled earlier, else Ok.
    LineStatus standing() const;

    std::unique_ptr<QSerialPort> m_port;
    // A second descriptor of the open line, watched in the event loop.
    int m_watchedLine = -1;
    std::unique_ptr<QSocketNotifier> m_hangUpWatch;
    std::string m_lostReason;
    // cancel() sets the flag and wakes any wait through the descriptor.
    std::atomic<bool> m_cancelled = false;
    int m_cancelEvent = -1;
};

}  // namespace toolbox
