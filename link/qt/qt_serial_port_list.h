// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's serial ports as Qt finds them: USB adapters and the UARTs
// that have hardware behind them.
#pragma once

#include "link/port_directory.h"

namespace toolbox {

class QtSerialPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> ports() const override;
};

}  // namespace toolbox
