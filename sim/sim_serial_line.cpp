// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_serial_line.h"

#include <algorithm>

namespace toolbox {

SimSerialLine::SimSerialLine(SimClock& clock, DeviceSide* device) : m_clock(clock), m_device(device) {}

Result<> SimSerialLine::open(const PortChoice& port)
{
    // Closing first means a second open drops bytes still waiting and records whether the earlier
    // session drained. The cancel, the failure set by failOpenWith and the unplug are checked in
    // that order. None of them is ever cleared here, so each later open fails the same way. For
    // example, after unplug every open returns "No such device".
    close();
    if (m_cancelled)
        return portProblem(ProblemKind::PortNotOpened, port, "cancelled");
    if (m_openFailure)
        return portProblem(m_openFailure->kind, port, m_openFailure->reason);
    if (m_unplugged)
        return portProblem(ProblemKind::PortNotOpened, port, "No such device");
    m_open = true;
    m_openedPort = port;
    ++m_timesOpened;
    // A successful open forgets an earlier loss, so waits return Ok again until something new goes
    // wrong.
    m_lostReason.clear();
    return done();
}

void SimSerialLine::close()
{
    // This is true only if drain ran after the last write, because write clears m_drained. The
    // sent log survives close; only the unread input is dropped.
    m_drainedBeforeClose = m_open && m_drained;
    m_drained = false;
    m_open = false;
    m_received.clear();
}

Bytes SimSerialLine::sentBytes() const
{
    Bytes bytes;
    for (const SentByte& sent : m_sent)
        bytes.push_back(sent.value);
    return bytes;
}

LineStatus SimSerialLine::waitStatus() const
{
    // A cancel outranks a lost line, so a cancelled wait never reports Lost.
    if (m_cancelled)
        return LineStatus::Cancelled;
    if (!m_lostReason.empty())
        return LineStatus::Lost;
    return LineStatus::Ok;
}

LineStatus SimSerialLine::write(std::span<const std::uint8_t> bytes)
{
    if (m_cancelled)
        return LineStatus::Cancelled;
    if (!m_open || m_unplugged) {
        // Only the first failure's reason is kept, so a later write to a closed port cannot hide
        // an earlier disconnect.
        if (m_lostReason.empty())
            m_lostReason = m_unplugged ? "cannot send: Input/output error" : "cannot send: port not open";
        return LineStatus::Lost;
    }
    for (std::uint8_t byte : bytes) {
        // The log records when a byte was written, not when the device gets it.
        m_sent.push_back({m_clock.now(), byte});
        // Each byte leaves one byte time after the later of now and the previous byte. For
        // example, with a byte time of 260 and the clock at 1000 on an idle line, two bytes reach
        // the device at 1260 and 1520. With a byte time of 0 both are due at once, in order.
        m_lineFreeAt = std::max(m_lineFreeAt, m_clock.now()) + m_byteTime;
        m_clock.schedule(m_lineFreeAt, [this, byte] { deliverToDevice(byte); });
    }
    m_drained = false;
    return LineStatus::Ok;
}

LineStatus SimSerialLine::read(Bytes& into, Micros deadline)
{
    for (;;) {
        // Due events run before the status check, so a disconnect or a cancel that is due ends
        // this wait.
        m_clock.runDue();
        if (const LineStatus status = waitStatus(); status != LineStatus::Ok)
            return status;
        // Everything received so far is handed over in one call, however many arrivals made it up.
        if (!m_received.empty()) {
            into.insert(into.end(), m_received.begin(), m_received.end());
            m_received.clear();
            return LineStatus::Ok;
        }
        // A deadline that passes with nothing received still returns Ok and leaves into unchanged.
        // The caller tells a time-out by the missing bytes.
        if (m_clock.now() >= deadline)
            return LineStatus::Ok;
        m_clock.advanceToNextBefore(deadline);
    }
}

LineStatus SimSerialLine::sleepUntil(Micros time)
{
    for (;;) {
        // Bytes that arrive while sleeping stay buffered for the next read.
        m_clock.runDue();
        if (const LineStatus status = waitStatus(); status != LineStatus::Ok)
            return status;
        if (m_clock.now() >= time)
            return LineStatus::Ok;
        m_clock.advanceToNextBefore(time);
    }
}

void SimSerialLine::drain()
{
    // This waits only for the written bytes to leave. The device's answers, scheduled later, are
    // not waited for.
    while (m_clock.now() < m_lineFreeAt)
        m_clock.advanceToNextBefore(m_lineFreeAt);
    // The last byte's delivery is due exactly at m_lineFreeAt, so it runs only here.
    m_clock.runDue();
    m_drained = true;
}

void SimSerialLine::deliverToDevice(std::uint8_t byte)
{
    // With no device, or one that has hung up, written bytes vanish silently.
    if (!m_device || m_device->hungUp())
        return;
    const Bytes answer = m_device->onByte(byte);
    // A byte that makes the device hang up produces no answer. Instead the line is unplugged at
    // the current time.
    if (m_device->hungUp()) {
        unplug();
        return;
    }
    if (!answer.empty())
        inject(answer, static_cast<SimMicros>(answer.size()) * m_byteTime);
}

void SimSerialLine::inject(const Bytes& bytes, SimMicros after)
{
    m_clock.schedule(m_clock.now() + after, [this, bytes] { arrive(bytes); });
}

void SimSerialLine::arrive(const Bytes& bytes)
{
    // Bytes that arrive while the port is closed are dropped, including answers that were
    // scheduled before close.
    if (m_open)
        m_received.insert(m_received.end(), bytes.begin(), bytes.end());
}

void SimSerialLine::unplug(SimMicros after)
{
    m_clock.schedule(m_clock.now() + after, [this] {
        m_unplugged = true;
        // An unplug while closed sets no lost reason; it only makes later opens and writes fail.
        if (m_open)
            m_lostReason = "device disconnected";
    });
}

}  // namespace toolbox
