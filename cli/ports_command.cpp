// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports_command.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "link/qt/qt_serial_port_list.h"

namespace toolbox {

CommandOutcome listPorts(const ProgramContext& context)
{
    const QtSerialPortList list;
    std::string lines;
    for (const PortChoice& port : PortDirectory(list, context.portOverrides).chooserPorts()) {
        // The fallback /dev/ttyS<n-1> is named whether the machine has it or not.
        std::error_code error;
        const bool there = std::filesystem::exists(port.device, error);
        lines += (lines.empty() ? "" : "\n") + port.label() + (there ? "" : ": no such device");
    }
    return {Done, lines};
}

}  // namespace toolbox
