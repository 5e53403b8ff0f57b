// SPDX-License-Identifier: GPL-3.0-or-later
// The platform of the programs: QSerialPort for the port, QTimer for the
// window timers, a monotonic nanosecond clock as the counter and the Qt event
// loop as the pump.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "link/platform.h"
#include "link/port_trace.h"
#include "link/qt/qt_serial_port_list.h"

namespace toolbox {

class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;

    bool isOpen() const override;
    void configure(const PortSettings& settings) override;
    bool open() override;
    OpenFailure openFailure() const override { return m_openFailure; }
    void close() override;
    void discardOutput() override;
    void discardInput() override;
    Bytes readAll() override;
    bool write(const Bytes& bytes) override;
    void drain() override;
    std::string errorString() const override;

private:
    void onError(QSerialPort::SerialPortError error);
    bool lineHungUp() const;
    void watchForHangUp();
    void stopWatchingForHangUp();

    std::unique_ptr<QSerialPort> m_port;
    PortSettings m_settings;
    // The device as configured; QSerialPort's portName() drops "/dev/".
    QString m_device;
    OpenFailure m_openFailure = OpenFailure::Other;
    QString m_error;
    // A second descriptor of the open line, watched for the device hanging up.
    int m_watchedLine = -1;
    QSocketNotifier m_hangUpWatch{QSocketNotifier::Read};
};

class QtTimer : public Timer {
public:
    QtTimer();
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer m_timer;
};

class QtTickCounter : public TickCounter {
public:
    QtTickCounter() { m_clock.start(); }
    std::int64_t ticks() const override { return m_clock.nsecsElapsed(); }

private:
    QElapsedTimer m_clock;
};

class QtEventPump : public EventPump {
public:
    void runPending() override;
    // Sleeps in the event loop until the next event: no busy waiting.
    void waitForNext() override;
};

// One main window's worth of Qt platform. `overrides` map COM port numbers to
// devices; when `trace` names a file, every byte on the port is logged there.
class QtPlatform {
public:
    explicit QtPlatform(PortOverrides overrides = {}, const std::filesystem::path& trace = {});

    QtSerialPort port;
    QtTimer timer1;
    QtTimer timer2;
    QtTickCounter counter;
    QtEventPump events;
    QtSerialPortList portList;
    PortDirectory ports;

    Platform platform()
    {
        return {m_traced ? *m_traced : static_cast<SerialPort&>(port), timer1, timer2, counter, events, ports};
    }

private:
    std::ofstream m_traceLog;
    std::unique_ptr<TracedSerialPort> m_traced;
};

}  // namespace toolbox
