// SPDX-License-Identifier: GPL-3.0-or-later
// What the link code needs of the machine it runs on: one serial port, two
// window timers, a tick counter, the window's event queue and the directory
// of the machine's serial ports. The programs use
// the Qt implementations (qt_platform.h); tests use the simulated ones
// (sim/sim_platform.h), whose clock is virtual.
//
// Contract, for every implementation:
// - Events (port events, timer ticks) run only inside EventPump::runPending or
//   EventPump::waitForNext, on the caller's thread, never inside another call.
// - A timeout is never an error code: a time-out is a timer tick like any other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port_directory.h"

namespace toolbox {

using Bytes = std::vector<std::uint8_t>;

// Event codes a serial port reports to its owner. Received is 2, the code the
// receive handler acts on; the others exist so that it can ignore them.
enum class PortEvent : int {
    Received = 2,   // bytes are waiting to be read
    LineError = 3,  // framing, parity, break or overrun on the line
    Lost = 4,       // the device went away (unplugged adapter, hung-up line)
};

// Why open() failed, where the link's message depends on it.
enum class OpenFailure {
    Other,  // errorString() says why
    InUse,  // another program holds the port
};

// Everything the port session sets before opening, in the order it sets it.
struct PortSettings {
    std::string portName;          // "COM1", as the user chose it
    std::string device;            // "/dev/ttyS0": what is opened
    std::string line;              // "38400,n,8,1"
    int transmitBufferSize = 0;    // bytes
    int receiveBufferSize = 0;     // bytes
    bool binaryInput = true;       // reads return byte values
    int readLength = 0;            // 0: one read returns every byte waiting
    int receiveThreshold = 1;      // raise Received as soon as one byte waits
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool isOpen() const = 0;
    // Takes effect at the next open().
    virtual void configure(const PortSettings& settings) = 0;
    // Returns false when the port cannot be opened; openFailure() and
    // errorString() say why.
    virtual bool open() = 0;
    virtual OpenFailure openFailure() const = 0;
    virtual void close() = 0;
    virtual void discardOutput() = 0;
    virtual void discardInput() = 0;
    // Every byte waiting, in arrival order; empty when none (or closed).
    virtual Bytes readAll() = 0;
    // Queues the bytes for the line; false when the port refused them.
    virtual bool write(const Bytes& bytes) = 0;
    // Waits (bounded) until queued bytes have left for the line; before close.
    virtual void drain() = 0;
    // Why the last open() or write() failed, or why the port was lost.
    virtual std::string errorString() const = 0;

    // Called by the pump for every port event.
    std::function<void(PortEvent)> onEvent;
};

// A window timer: ticks every interval while started.
class Timer {
public:
    virtual ~Timer() = default;
    // Sets the interval and (re)starts the period from now.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> onTick;
};

// A monotonic high-resolution counter.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual std::int64_t ticks() const = 0;
};

// The window's event queue, seen from code that runs inside an event handler.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the events that are pending now; returns without waiting.
    virtual void runPending() = 0;
    // Sleeps until at least one event is pending, then runs the pending ones.
    virtual void waitForNext() = 0;
};

// The pieces one main window hands to its link; it owns them all.
struct Platform {
    SerialPort& port;
    Timer& timer1;  // UserDelay
    Timer& timer2;  // reply time-out
    TickCounter& counter;
    EventPump& events;
    const PortDirectory& ports;  // what the port names stand for
};

}  // namespace toolbox
