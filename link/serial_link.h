// SPDX-License-Identifier: GPL-3.0-or-later
// One main window's serial link: the port session (OpenUart, CloseUart), the
// paced byte senders and delays, the reply time-out and the receive handler.
// The transfer code (block_transfer.h) is built on these.
//
// Waiting: every wait lets window events run through the platform's pump, so
// the receive handler and the timers run inside it. When the window closes
// (shutdown) or the port is lost during a transfer, the next wait or send
// throws TransferStopped, which unwinds every nested wait at once; the
// transfer catches it.
#pragma once

#include <cstdint>
#include <string>

#include "link_view.h"
#include "platform.h"
#include "transfer_state.h"

namespace toolbox {

// The fixed line settings of both tools.
inline constexpr const char* LineSettings = "38400,n,8,1";
inline constexpr int TransmitBufferSize = 256;
inline constexpr int ReceiveBufferSize = 2048;

enum class StopReason { None, Closing, PortLost };

struct TransferStopped {
    StopReason reason;
};

class SerialLink {
public:
    SerialLink(Platform platform, TransferView& view);

    TransferState state;

    // The port the next OpenUart opens; COM1 until another is chosen.
    void choosePort(PortChoice port) { m_chosen = std::move(port); }
    const PortChoice& chosenPort() const { return m_chosen; }

    // Port session.
    void OpenUart();
    void CloseUart();
    bool portIsOpen() const { return m_port.isOpen(); }

    // Byte output and delays.
    void OUTCOM(std::uint8_t DAT);
    void OUTCOMf(std::uint8_t DAT);
    void UserDelay(int DelayTime);
    void PauseTicks(double Ticks);

    // Reply time-out: clears TimedOut and (re)starts Timer2's period.
    void armTimeout(int milliseconds);
    void disarmTimeout();

    // One pass of the transfer's wait loops: sleeps until the next window
    // event and runs it. Throws TransferStopped when the transfer must end.
    void waitPass();
    // Reads and throws away every byte the port has received.
    void discardInput();
    void discardOutput();
    // Gives queued bytes time to leave before the port closes.
    void drainOutput();

    // The receive handler: runs for every event of the port.
    void onPortEvent(PortEvent event);

    // A transfer brackets itself with these; stops apply only inside one.
    bool transferRunning() const { return m_transferRunning; }
    void beginTransfer();
    void endTransfer();

    // The main window is closing: no byte is sent after this, nested waits
    // unwind, timers stop and the port is released.
    void shutdown();

    TransferView& view() { return m_view; }
    // What the last loss of the port said ("Connection lost on COM1 (...): the
    // device hung up").
    const std::string& lostMessage() const { return m_lostMessage; }

private:
    void sendByte(std::uint8_t value);
    void throwIfStopped() const;
    void portLost(const std::string& reason);

    SerialPort& m_port;
    Timer& m_timer1;
    Timer& m_timer2;
    TickCounter& m_counter;
    EventPump& m_events;
    TransferView& m_view;
    PortChoice m_chosen;
    bool m_transferRunning = false;
    StopReason m_stop = StopReason::None;
    std::string m_lostMessage;
};

}  // namespace toolbox
