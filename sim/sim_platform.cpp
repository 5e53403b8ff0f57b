// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_platform.h"

#include <algorithm>

namespace toolbox {

void SimTimer::start(int intervalMs)
{
    // Stopping first keeps a restart from leaving two ticks queued.
    stop();
    m_intervalMs = intervalMs;
    scheduleTick();
}

void SimTimer::stop()
{
    if (m_pending != 0)
        m_clock.cancel(m_pending);
    m_pending = 0;
}

void SimTimer::scheduleTick()
{
    // The interval turns from milliseconds to microseconds: 250 ms ticks at now + 250000.
    m_pending = m_clock.schedule(m_clock.now() + SimMicros{m_intervalMs} * 1000, [this] {
        // The next tick is queued before onTick runs, so a stop() inside onTick cancels it through
        // m_pending.
        scheduleTick();  // a window timer keeps ticking until stopped
        if (onTick)
            onTick();
    });
}

SimSerialPort::SimSerialPort(SimClock& clock, DeviceSide* device) : m_clock(clock), m_device(device) {}

void SimSerialPort::configure(const PortSettings& settings)
{
    m_settings = settings;
    m_calls.push_back("configure");
}

bool SimSerialPort::open()
{
    m_calls.push_back("open");
    // An unplugged port fails with its own message even when an open failure is also set.
    if (!m_openFailure.empty() || m_unplugged) {
        m_error = m_unplugged ? "No such device" : m_openFailure;
        return false;
    }
    m_open = true;
    return true;
}

void SimSerialPort::close()
{
    m_calls.push_back("close");
    m_open = false;
    m_received.clear();
}

void SimSerialPort::discardOutput()
{
    m_calls.push_back("discardOutput");
}

void SimSerialPort::discardInput()
{
    m_calls.push_back("discardInput");
    m_received.clear();
}

Bytes SimSerialPort::readAll()
{
    m_calls.push_back("readAll");
    Bytes bytes;
    bytes.swap(m_received);
    return bytes;
}

bool SimSerialPort::write(const Bytes& bytes)
{
    if (!m_open || m_unplugged) {
        m_error = m_unplugged ? "Input/output error" : "port not open";
        return false;
    }
    for (std::uint8_t byte : bytes) {
        m_sent.push_back({m_clock.now(), byte});
        // Bytes leave one after another: each reaches the device a byte time after the later of
        // now and the previous byte's arrival; with a byte time of 1000 and a free line, three
        // bytes written at 0 arrive at 1000, 2000 and 3000, while m_sent records the write time.
        m_lineFreeAt = std::max(m_lineFreeAt, m_clock.now()) + m_byteTime;
        m_clock.schedule(m_lineFreeAt, [this, byte] { deliverToDevice(byte); });
    }
    return true;
}

void SimSerialPort::drain()
{
    m_calls.push_back("drain");
}

void SimSerialPort::deliverToDevice(std::uint8_t byte)
{
    if (!m_device || m_device->hungUp())
        return;
    const Bytes answer = m_device->onByte(byte);
    // Checked after onByte because the byte that makes the device hang up ends the line instead of
    // bringing an answer.
    if (m_device->hungUp()) {
        unplug();
        return;
    }
    if (!answer.empty())
        inject(answer, static_cast<SimMicros>(answer.size()) * m_byteTime);
}

void SimSerialPort::inject(const Bytes& bytes, SimMicros after)
{
    m_clock.schedule(m_clock.now() + after, [this, bytes] { arrive(bytes); });
}

void SimSerialPort::arrive(const Bytes& bytes)
{
    // Bytes reaching a closed port are lost.
    if (!m_open)
        return;
    m_received.insert(m_received.end(), bytes.begin(), bytes.end());
    if (onEvent)
        onEvent(PortEvent::Received);
}

void SimSerialPort::unplug(SimMicros after)
{
    m_clock.schedule(m_clock.now() + after, [this] {
        m_unplugged = true;
        m_error = "device disconnected";
        // Lost is reported only to an open port, but the unplugged flag makes every later open and
        // write fail.
        if (m_open && onEvent)
            onEvent(PortEvent::Lost);
    });
}

void SimSerialPort::raise(PortEvent event, SimMicros after)
{
    m_clock.schedule(m_clock.now() + after, [this, event] {
        if (onEvent)
            onEvent(event);
    });
}

void SimEventPump::waitForNext()
{
    // Due events run first; time moves only when none was due, so one wait runs at most one step
    // of virtual time.
    if (!m_clock.runDue())
        m_clock.advanceToNext();
}

SimPlatform::SimPlatform(DeviceSide* device, PortOverrides overrides)
    : port(clock, device), timer1(clock), timer2(clock), events(clock), ports(portList, std::move(overrides))
{
}

}  // namespace toolbox
