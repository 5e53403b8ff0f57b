// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's serial ports as a test sets them (none at first).
#pragma once

#include <vector>

#include "link/port_directory.h"

namespace toolbox {

class SimSerialPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> ports() const override { return list; }

    std::vector<SerialPortInfo> list;
};

}  // namespace toolbox
