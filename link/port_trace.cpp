#include "port_trace.h"

#include <cstdio>

#include "hex_text.h"

namespace toolbox {

TracedSerialPort::TracedSerialPort(SerialPort& port, std::ostream& log) : m_port(port), m_log(log)
{
    m_port.onEvent = [this](PortEvent event) {
        if (event != PortEvent::Received)
            line("event") << (event == PortEvent::Lost ? "port lost: " + m_port.errorString() : "line error");
        if (onEvent)
            onEvent(event);
    };
}

std::ostream& TracedSerialPort::line(const char* tag)
{
    endWrites();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%12.6f ", seconds);
    return m_log << '\n' << stamp << tag << ' ';
}

void TracedSerialPort::endWrites()
{
    if (m_inWrites)
        m_log.flush();
    m_inWrites = false;
}

void TracedSerialPort::configure(const PortSettings& settings)
{
    m_port.configure(settings);
    line("configure") << "COM" << settings.portNumber << " = " << m_port.deviceName() << ' ' << settings.line;
}

bool TracedSerialPort::open()
{
    const bool opened = m_port.open();
    line("open") << (opened ? "ok" : "failed: " + m_port.errorString());
    return opened;
}

void TracedSerialPort::close()
{
    line("close");
    m_port.close();
}

void TracedSerialPort::discardOutput()
{
    m_port.discardOutput();
}

void TracedSerialPort::discardInput()
{
    m_port.discardInput();
}

Bytes TracedSerialPort::readAll()
{
    Bytes bytes = m_port.readAll();
    if (!bytes.empty()) {
        std::ostream& out = line("<");
        for (std::uint8_t byte : bytes)
            out << hexByteText(byte) << ' ';
    }
    return bytes;
}

bool TracedSerialPort::write(const Bytes& bytes)
{
    if (!m_inWrites) {
        line(">");
        m_inWrites = true;
    }
    for (std::uint8_t byte : bytes)
        m_log << hexByteText(byte) << ' ';
    const bool written = m_port.write(bytes);
    if (!written)
        line("write") << "failed: " << m_port.errorString();
    return written;
}

void TracedSerialPort::drain()
{
    m_port.drain();
    line("drain");
}

}  // namespace toolbox
