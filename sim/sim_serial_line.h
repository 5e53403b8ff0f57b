// SPDX-License-Identifier: GPL-3.0-or-later
// A serial line on a virtual clock, wired to an in-process device. Waiting
// moves the clock to the next thing that happens, so a 3-second time-out
// takes microseconds and always ends at exactly the same virtual time. Bytes
// take line time both ways (a byte is 10 bits at 38400 baud) when line
// timing is on.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "device_side.h"
#include "link/serial_line.h"
#include "sim_clock.h"

namespace toolbox {

// A byte the tool wrote, and when.
struct SentByte {
    SimMicros at;
    std::uint8_t value;
};

class SimSerialLine : public SerialLine {
public:
    SimSerialLine(SimClock& clock, DeviceSide* device);

    // Line time of one byte in microseconds; 0 delivers at once.
    void setByteTime(SimMicros micros) { m_byteTime = micros; }
    // Makes open() fail so: PortNotOpened or PortInUse, with the reason.
    void failOpenWith(std::string reason, ProblemKind kind = ProblemKind::PortNotOpened)
    {
        m_openFailure = {kind, std::move(reason)};
    }
    // Bytes arriving outside the device's answers (line noise, a device that
    // speaks first), after the given delay.
    void inject(const Bytes& bytes, SimMicros after = 0);
    // The device goes away: waits end Lost, writes fail.
    void unplug(SimMicros after = 0);

    Result<> open(const PortChoice& port) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    Micros now() const override { return m_clock.now(); }
    LineStatus write(std::span<const std::uint8_t> bytes) override;
    LineStatus read(Bytes& into, Micros deadline) override;
    LineStatus sleepUntil(Micros time) override;
    void discardInput() override { m_received.clear(); }
    void discardOutput() override {}
    // Runs the line until the last written byte has reached the device.
    void drain() override;
    std::string lostReason() const override { return m_lostReason; }
    void cancel() override { m_cancelled = true; }

    // What the tests look at.
    const std::vector<SentByte>& sent() const { return m_sent; }
    Bytes sentBytes() const;
    const std::optional<PortChoice>& openedPort() const { return m_openedPort; }
    int timesOpened() const { return m_timesOpened; }
    bool drainedBeforeClose() const { return m_drainedBeforeClose; }

private:
    // Cancelled, Lost or Ok: what a wait on the line returns now.
    LineStatus waitStatus() const;
    void deliverToDevice(std::uint8_t byte);
    void arrive(const Bytes& bytes);

    SimClock& m_clock;
    DeviceSide* m_device;
    SimMicros m_byteTime = 0;
    SimMicros m_lineFreeAt = 0;  // when the last written byte has left
    bool m_open = false;
    bool m_unplugged = false;
    bool m_drained = false;
    bool m_drainedBeforeClose = false;
    std::atomic<bool> m_cancelled = false;
    struct OpenFailure {
        ProblemKind kind;
        std::string reason;
    };
    std::optional<OpenFailure> m_openFailure;
    std::string m_lostReason;
    std::optional<PortChoice> m_openedPort;
    int m_timesOpened = 0;
    Bytes m_received;
    std::vector<SentByte> m_sent;
};

// Line time of one byte at 38400 baud, 8N1: 10 bits.
constexpr SimMicros ByteTimeAt38400 = 260;  // 260.4 µs, rounded down

}  // namespace toolbox
