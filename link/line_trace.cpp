// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_trace.h"

#include <chrono>
#include <cstdio>

namespace toolbox {

namespace {

// The start is taken once, when this runs at construction, so each stamp counts seconds from then
// on the steady clock, which does not jump when the wall clock is set.
TracedSerialLine::Clock steadySecondsFromNow()
{
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// "01 FE 00".
std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        // One space between bytes and none before the first: {0x01, 0xFE} gives "01 FE", and an
        // empty span gives "".
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

}  // namespace

TracedSerialLine::TracedSerialLine(SerialLine& line, std::ostream& log)
    : TracedSerialLine(line, log, steadySecondsFromNow())
{
}

TracedSerialLine::TracedSerialLine(SerialLine& line, std::ostream& log, Clock clock)
    : m_line(line), m_log(log), m_clock(std::move(clock))
{
}

void TracedSerialLine::line(const char* tag, const std::string& text)
{
    char stamp[32];
    // Twelve characters with six decimals: 12.345678 prints as "   12.345678", and stamps stay
    // aligned up to 99999.999999 seconds.
    std::snprintf(stamp, sizeof stamp, "%12.6f ", m_clock());
    m_log << stamp << tag << (text.empty() ? "" : " ") << text << '\n' << std::flush;
}

LineStatus TracedSerialLine::noted(LineStatus status)
{
    // Ok passes unlogged, and a status equal to the last one noted is not logged again, so a run
    // of reads that all find the line lost writes one event line; a different non-Ok status (Lost
    // after Cancelled) logs once more.
    if (status == LineStatus::Ok || status == m_noted)
        return status;
    m_noted = status;
    line("event", status == LineStatus::Lost ? "port lost: " + m_line.lostReason() : "cancelled");
    return status;
}

Result<> TracedSerialLine::open(const PortChoice& port)
{
    // Logged before the line opens: an open that hangs shows in the log.
    line("configure", port.name + " = " + port.device + " 38400,n,8,1");
    Result<> opened = m_line.open(port);
    if (opened) {
        // Resets what was noted, so a line reopened after a loss logs its next loss anew.
        m_noted = LineStatus::Ok;
        line("open", "ok");
    } else {
        line("open", std::string("failed: ") + (opened.problem().kind == ProblemKind::PortInUse ? "in use: " : "") +
                         opened.problem().reason);
    }
    return opened;
}

void TracedSerialLine::close()
{
    line("close");
    m_line.close();
}

LineStatus TracedSerialLine::write(std::span<const std::uint8_t> bytes)
{
    // Logged before the line takes them: a write that hangs shows in the log.
    line(">", hexBytes(bytes));
    return noted(m_line.write(bytes));
}

LineStatus TracedSerialLine::read(Bytes& into, Micros deadline)
{
    // Only the bytes this read appends are traced; bytes already in `into` were logged by earlier
    // reads.
    const std::size_t before = into.size();
    const LineStatus status = m_line.read(into, deadline);
    // A read that brings nothing writes no "<" line, but its status still passes through noted.
    if (into.size() > before)
        line("<", hexBytes(std::span(into).subspan(before)));
    return noted(status);
}

LineStatus TracedSerialLine::sleepUntil(Micros time)
{
    return noted(m_line.sleepUntil(time));
}

void TracedSerialLine::drain()
{
    m_line.drain();
    // Written after the drain returns, so the gap from the last ">" stamp shows how long the
    // queued bytes took to leave.
    line("drain");
}

}  // namespace toolbox
