// SPDX-License-Identifier: GPL-3.0-or-later
// One serial line as the download sees it: bytes written, bytes read until a
// deadline, the line's own clock and sleeps on it. The Qt serial port, the
// simulated line on a virtual clock and the wire trace all stand behind it.
// A time-out is never an error: a read that reaches its deadline returns with
// no bytes.
//
// Every call but cancel() comes from the one thread that runs the transfer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "port_directory.h"
#include "problem/result.h"

namespace toolbox {

using Bytes = std::vector<std::uint8_t>;
using Micros = std::int64_t;  // time on a line's clock

constexpr Micros millis(Micros milliseconds)
{
    return milliseconds * 1000;
}

// How a call on the line ended.
enum class LineStatus {
    Ok,
    Lost,       // the device went away or hung up; lostReason() says how
    Cancelled,  // cancel() was called
};

// Why `port` did not open, or was lost: PortInUse, PortNotOpened or
// PortLost, with the port's label as the value and the system's words.
inline Problem portProblem(ProblemKind kind, const PortChoice& port, std::string reason)
{
    Problem problem = problemOf(kind);
    problem.value = port.label();
    problem.reason = std::move(reason);
    return problem;
}

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens `port` at 38400 baud, 8N1 (closing whatever was open) and throws
    // away what waited on it. A port that does not open is PortInUse or
    // PortNotOpened (portProblem).
    virtual Result<> open(const PortChoice& port) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Microseconds on a monotonic clock.
    virtual Micros now() const = 0;
    // Hands the bytes to the line; they leave back to back.
    virtual LineStatus write(std::span<const std::uint8_t> bytes) = 0;
    // Waits until bytes have arrived or the deadline has passed, and appends
    // what arrived (nothing at the deadline).
    virtual LineStatus read(Bytes& into, Micros deadline) = 0;
    virtual LineStatus sleepUntil(Micros time) = 0;
    // Throws away what was received and not read, the driver's bytes too.
    virtual void discardInput() = 0;
    // Throws away what was written and has not left.
    virtual void discardOutput() = 0;
    // Waits (bounded) until every written byte has left; before a close.
    virtual void drain() = 0;
    // How the line was lost: "the device hung up".
    virtual std::string lostReason() const = 0;

    // Ends the wait that runs and makes every later call return Cancelled.
    // Safe from any thread and from a signal handler.
    virtual void cancel() = 0;
};

}  // namespace toolbox
