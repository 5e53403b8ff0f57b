// SPDX-License-Identifier: GPL-3.0-or-later
// Paced byte output, delays and the reply time-out of the serial link.
#include "serial_link.h"

namespace toolbox {

void SerialLink::sendByte(std::uint8_t value)
{
    throwIfStopped();
    if (!m_port.write(Bytes{value})) {
        portLost("cannot send: " + m_port.errorString());
        throwIfStopped();
    }
}

void SerialLink::OUTCOM(std::uint8_t DAT)
{
    sendByte(DAT);
    PauseTicks(1);
}

// Sends without letting events run, so a block's header and data leave back to
// back. (The port driver queues and paces the bytes; no spin is needed here.)
void SerialLink::OUTCOMf(std::uint8_t DAT)
{
    sendByte(DAT);
}

void SerialLink::UserDelay(int DelayTime)
{
    // A timer with no interval would never tick.
    if (DelayTime <= 0)
        return;
    state.DelayDone = false;
    m_timer1.start(DelayTime);
    // Stops Timer1 also when a stopped transfer unwinds through this wait.
    struct StopTimer {
        Timer& timer;
        ~StopTimer() { timer.stop(); }
    } stopTimer{m_timer1};
    while (!state.DelayDone)
        waitPass();
    state.DelayDone = false;
}

void SerialLink::PauseTicks(double Ticks)
{
    const std::int64_t start = m_counter.ticks();
    do {
        throwIfStopped();
        m_events.runPending();
    } while (static_cast<double>(m_counter.ticks() - start) < Ticks);
    throwIfStopped();
}

void SerialLink::armTimeout(int milliseconds)
{
    state.TimedOut = false;
    m_timer2.start(milliseconds);
}

void SerialLink::disarmTimeout()
{
    m_timer2.stop();
}

}  // namespace toolbox
