// SPDX-License-Identifier: GPL-3.0-or-later
// Which device a port name stands for. The chooser offers "COM1".."COM8";
// "COMn" is the device an override names (TOOLBOX_COMn, read at start-up),
// else the n-th serial port the machine has (USB adapters first, then UARTs),
// else /dev/ttyS(n-1). A typed device path stands for itself. The machine's
// ports are listed afresh at every look-up, so an adapter plugged in after
// start-up is found.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/result.h"

namespace toolbox {

// One serial port the machine has.
struct SerialPortInfo {
    std::string device;       // "/dev/ttyUSB0"
    std::string description;  // "FT232R USB UART"; may be empty
    bool usbAdapter = false;  // a USB serial adapter (ttyUSB, ttyACM, ...)
};

// The machine's serial ports, in any order.
class SerialPortList {
public:
    virtual ~SerialPortList() = default;
    virtual std::vector<SerialPortInfo> ports() const = 0;
};

// A port chosen to be opened: the name the user chose and the device behind it.
struct PortChoice {
    std::string name;         // "COM1", or the typed device path
    std::string device;       // "/dev/ttyUSB0"
    std::string description;  // the adapter's description; may be empty

    // "COM1 (/dev/ttyUSB0, FT232R USB UART)", "COM2 (/dev/ttyS1)",
    // "/dev/ttyUSB0 (FT232R USB UART)", "/dev/ttyUSB0".
    std::string label() const;
};

// COM port number (1..8) to device, as set at start-up.
using PortOverrides = std::map<int, std::string>;

class PortDirectory {
public:
    static constexpr int ChooserPorts = 8;  // "COM1".."COM8"

    PortDirectory(const SerialPortList& list, PortOverrides overrides);

    // "COM1".."COM8" (exactly so written) or a device path ("/dev/ttyUSB0").
    // The port, or NotAPort.
    Result<PortChoice> lookUp(std::string_view text) const;
    // NotAPort when `text` names no port; nothing when it names one.
    static std::optional<Problem> refusal(std::string_view text);
    // COM1..COM8 as they stand now.
    std::vector<PortChoice> chooserPorts() const;

private:
    // The machine's ports in the order COMn counts them.
    std::vector<SerialPortInfo> orderedPorts() const;
    PortChoice comPort(int number, const std::vector<SerialPortInfo>& ordered) const;

    const SerialPortList& m_list;
    PortOverrides m_overrides;
};

}  // namespace toolbox
