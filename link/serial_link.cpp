// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_link.h"

namespace toolbox {

// The link starts on the port the directory gives for COM1; the look-up's port is dereferenced as
// it comes, so that look-up must yield one.
SerialLink::SerialLink(Platform platform, TransferView& view)
    : m_port(platform.port),
      m_timer1(platform.timer1),
      m_timer2(platform.timer2),
      m_counter(platform.counter),
      m_events(platform.events),
      m_view(view),
      m_chosen(*platform.ports.lookUp("COM1").port)
{
    // Port events go to the receive handler, and the two timers only raise flags in state, which
    // the wait loops check between passes.
    m_port.onEvent = [this](PortEvent event) { onPortEvent(event); };
    m_timer1.onTick = [this] { state.DelayDone = true; };
    m_timer2.onTick = [this] { state.TimedOut = true; };
}

void SerialLink::OpenUart()
{
    // Once shutdown() has run, the port is never opened again, so a closing window does not take
    // it back.
    if (m_stop == StopReason::Closing)
        return;
    // Closing first makes configure() act on a closed port, and the new settings then take effect
    // at the open() below.
    if (m_port.isOpen())
        m_port.close();

    PortSettings settings;
    settings.portName = m_chosen.name;
    settings.device = m_chosen.device;
    settings.line = LineSettings;
    settings.transmitBufferSize = TransmitBufferSize;
    settings.receiveBufferSize = ReceiveBufferSize;
    settings.binaryInput = true;
    settings.readLength = 0;
    settings.receiveThreshold = 1;
    m_port.configure(settings);
    m_port.discardOutput();
    m_port.discardInput();

    // A port that is still open after configure() is kept as it is; only a closed one is opened.
    if (!m_port.isOpen() && !m_port.open()) {
        // The design leaves this unreported; a silent red lamp helps nobody.
        m_view.setLamp(false);
        if (m_port.openFailure() == OpenFailure::InUse)
            m_view.showMessage(m_chosen.label() + " is in use by another program");
        else
            m_view.showMessage("Cannot open " + m_chosen.label() + ": " + m_port.errorString());
    } else {
        // This uses the link's discardInput, which also reads away what the port's own buffer
        // holds, not only the driver's.
        discardInput();
        m_view.setLamp(true);
        // A successful reopen clears only a PortLost stop; a Closing stop stays set.
        if (m_stop == StopReason::PortLost)
            m_stop = StopReason::None;
    }
    // The reply state is reset whether or not the port opened, so a stale RxDone cannot
    // acknowledge the first block of the new session.
    state.RxMode = 0;
    state.RxDone = false;
    state.RxCount = 0;
}

void SerialLink::CloseUart()
{
    m_view.setLamp(false);
    if (m_port.isOpen())
        m_port.close();
}

void SerialLink::beginTransfer()
{
    m_transferRunning = true;
    m_view.transferRunning(true);
    // A PortLost left from an earlier transfer would otherwise make the first wait of this one
    // throw.
    if (m_stop == StopReason::PortLost)
        m_stop = StopReason::None;
}

void SerialLink::endTransfer()
{
    m_transferRunning = false;
    m_view.transferRunning(false);
}

void SerialLink::shutdown()
{
    // Closing is set before anything else, so any wait still nested on the stack throws at its
    // next check.
    m_stop = StopReason::Closing;
    m_timer1.stop();
    m_timer2.stop();
    if (m_port.isOpen())
        m_port.close();
}

void SerialLink::throwIfStopped() const
{
    if (m_stop != StopReason::None)
        throw TransferStopped{m_stop};
}

void SerialLink::portLost(const std::string& reason)
{
    if (m_port.isOpen())
        m_port.close();
    m_view.setLamp(false);
    // The message is kept so it can be shown again after the transfer unwinds.
    m_lostMessage = "Connection lost on " + m_chosen.label() + ": " + reason;
    m_view.showMessage(m_lostMessage);
    // Only a running transfer is stopped, and an existing Closing stop is never overwritten by
    // PortLost.
    if (m_transferRunning && m_stop == StopReason::None)
        m_stop = StopReason::PortLost;
}

void SerialLink::waitPass()
{
    // Checked on both sides, because the receive handler or portLost() may run during the wait and
    // set a stop.
    throwIfStopped();
    m_events.waitForNext();
    throwIfStopped();
}

void SerialLink::discardInput()
{
    // Reading empties the port's own buffer; discarding also empties the
    // driver's, where bytes may wait that no event has announced yet.
    m_port.readAll();
    m_port.discardInput();
}

void SerialLink::discardOutput()
{
    m_port.discardOutput();
}

void SerialLink::drainOutput()
{
    if (m_port.isOpen())
        m_port.drain();
}

}  // namespace toolbox
