// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated platform of the tests: timers and a serial port on a virtual
// clock, the port wired to an in-process device. Bytes take line time both
// ways (a byte is 10 bits at the configured baud rate) when line timing is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device_side.h"
#include "link/platform.h"
#include "sim_clock.h"

namespace toolbox {

class SimTimer : public Timer {
public:
    explicit SimTimer(SimClock& clock) : m_clock(clock) {}
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override { return m_pending != 0; }
    int interval() const { return m_intervalMs; }

private:
    void scheduleTick();

    SimClock& m_clock;
    int m_intervalMs = 0;
    SimClock::EventId m_pending = 0;
};

// Every write and every session call, in order, for tests to read back.
struct SentByte {
    SimMicros at;  // virtual time of the write
    std::uint8_t value;
};

class SimSerialPort : public SerialPort {
public:
    SimSerialPort(SimClock& clock, DeviceSide* device);

    // Line time of one byte in microseconds; 0 delivers at once.
    void setByteTime(SimMicros micros) { m_byteTime = micros; }
    // Makes open() fail with this reason (empty: open succeeds).
    void failOpenWith(std::string reason, OpenFailure kind = OpenFailure::Other)
    {
        m_openFailure = std::move(reason);
        m_openFailureKind = kind;
    }
    // Bytes arriving from the device side outside its answers (line noise,
    // a device that speaks first); delivered after the given delay.
    void inject(const Bytes& bytes, SimMicros after = 0);
    // The device goes away: the next event says so, writes fail.
    void unplug(SimMicros after = 0);
    void raise(PortEvent event, SimMicros after = 0);

    bool isOpen() const override { return m_open; }
    void configure(const PortSettings& settings) override;
    bool open() override;
    OpenFailure openFailure() const override { return m_openFailureKind; }
    void close() override;
    void discardOutput() override;
    void discardInput() override;
    Bytes readAll() override;
    bool write(const Bytes& bytes) override;
    void drain() override;
    std::string errorString() const override { return m_error; }

    const PortSettings& settings() const { return m_settings; }
    const std::vector<SentByte>& sent() const { return m_sent; }
    const std::vector<std::string>& calls() const { return m_calls; }
    const Bytes& waiting() const { return m_received; }

private:
    void deliverToDevice(std::uint8_t byte);
    void arrive(const Bytes& bytes);

    SimClock& m_clock;
    DeviceSide* m_device;
    PortSettings m_settings;
    SimMicros m_byteTime = 0;
    SimMicros m_lineFreeAt = 0;  // when the last queued byte has left
    bool m_open = false;
    bool m_unplugged = false;
    std::string m_openFailure;
    OpenFailure m_openFailureKind = OpenFailure::Other;
    std::string m_error;
    Bytes m_received;
    std::vector<SentByte> m_sent;
    std::vector<std::string> m_calls;
};

// Counts one tick per reading: it always moves, and never moves the clock.
class SimTickCounter : public TickCounter {
public:
    std::int64_t ticks() const override { return ++m_ticks; }

private:
    mutable std::int64_t m_ticks = 0;
};

class SimEventPump : public EventPump {
public:
    explicit SimEventPump(SimClock& clock) : m_clock(clock) {}
    void runPending() override { m_clock.runDue(); }
    void waitForNext() override;

private:
    SimClock& m_clock;
};

// The machine's serial ports as a test sets them (none at first).
class SimSerialPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> ports() const override { return list; }

    std::vector<SerialPortInfo> list;
};

// One main window's worth of simulated platform.
class SimPlatform {
public:
    explicit SimPlatform(DeviceSide* device = nullptr, PortOverrides overrides = {});

    SimClock clock;
    SimSerialPort port;
    SimTimer timer1;
    SimTimer timer2;
    SimTickCounter counter;
    SimEventPump events;
    SimSerialPortList portList;
    PortDirectory ports;

    Platform platform() { return {port, timer1, timer2, counter, events, ports}; }
};

// Line time of one byte at 38400 baud, 8N1: 10 bits.
constexpr SimMicros ByteTimeAt38400 = 260;  // 260.4 µs, rounded down

}  // namespace toolbox
