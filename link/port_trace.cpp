// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_trace.h"

#include <chrono>
#include <cstdio>

#include "hex_text.h"

namespace toolbox {

namespace {

// The start is taken once at construction; stamps count steady-clock seconds from it.
TracedSerialPort::Clock steadySecondsFromNow()
{
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

std::string hexBytes(const Bytes& bytes)
{
    std::string text;
    for (std::uint8_t byte : bytes)
        text += (text.empty() ? "" : " ") + hexByteText(byte);
    return text;
}

}  // namespace

TracedSerialPort::TracedSerialPort(SerialPort& port, std::ostream& log)
    : TracedSerialPort(port, log, steadySecondsFromNow())
{
}

TracedSerialPort::TracedSerialPort(SerialPort& port, std::ostream& log, Clock clock)
    : m_port(port), m_log(log), m_clock(std::move(clock))
{
    // The wrapper takes over the wrapped port's onEvent, so events pass through this lambda to the
    // handler set on the wrapper; assigning onEvent on the wrapped port afterwards would replace
    // the trace.
    m_port.onEvent = [this](PortEvent event) {
        // Received is not logged here: its bytes appear when readAll traces them.
        if (event != PortEvent::Received)
            line("event", event == PortEvent::Lost ? "port lost: " + m_port.errorString() : "line error");
        // The owner's handler may be unset; the event is then only traced.
        if (onEvent)
            onEvent(event);
    };
}

void TracedSerialPort::line(const char* tag, const std::string& text)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%12.6f ", m_clock());
    m_log << stamp << tag << (text.empty() ? "" : " ") << text << '\n' << std::flush;
}

void TracedSerialPort::configure(const PortSettings& settings)
{
    m_port.configure(settings);
    // Logged after the settings are handed on, e.g. "COM1 = /dev/ttyUSB0 38400,n,8,1".
    line("configure", settings.portName + " = " + settings.device + ' ' + settings.line);
}

bool TracedSerialPort::open()
{
    const bool opened = m_port.open();
    if (opened)
        line("open", "ok");
    else
        line("open", std::string("failed: ") + (m_port.openFailure() == OpenFailure::InUse ? "in use: " : "") +
                         m_port.errorString());
    return opened;
}

void TracedSerialPort::close()
{
    // The "close" line is written before the port closes.
    line("close");
    m_port.close();
}

void TracedSerialPort::discardOutput()
{
    // Discards pass through untraced.
    m_port.discardOutput();
}

void TracedSerialPort::discardInput()
{
    m_port.discardInput();
}

Bytes TracedSerialPort::readAll()
{
    Bytes bytes = m_port.readAll();
    // An empty read writes no "<" line.
    if (!bytes.empty())
        line("<", hexBytes(bytes));
    return bytes;
}

bool TracedSerialPort::write(const Bytes& bytes)
{
    // Logged before the port takes them: a write that hangs shows in the log.
    line(">", hexBytes(bytes));
    const bool written = m_port.write(bytes);
    if (!written)
        line("write", "failed: " + m_port.errorString());
    return written;
}

void TracedSerialPort::drain()
{
    m_port.drain();
    line("drain");
}

}  // namespace toolbox
