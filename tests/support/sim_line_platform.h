// SPDX-License-Identifier: GPL-3.0-or-later
// A window's serial line on the virtual clock: the simulated line wired to a
// device, the work on it run at once on the window's thread, and the
// machine's serial ports as the test sets them.
#pragma once

#include "sim/sim_serial_line.h"
#include "sim/sim_serial_port_list.h"
#include "ui/link_window.h"

namespace toolbox::testing {

struct SimLinePlatform {
    explicit SimLinePlatform(DeviceSide* device = nullptr, PortOverrides overrides = {})
        : line(clock, device), ports(portList, std::move(overrides))
    {
    }

    SimClock clock;
    SimSerialLine line;
    SimSerialPortList portList;
    PortDirectory ports;
    LineAtOnce worker{line};

    LinePlatform platform() { return {line, worker, ports}; }
};

}  // namespace toolbox::testing
