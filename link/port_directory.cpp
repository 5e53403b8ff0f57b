// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_directory.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace toolbox {

namespace {

// "ttyUSB10" after "ttyUSB9": the name's letters, then its trailing number.
std::tuple<std::string, long, std::string> naturalKey(const std::string& device)
{
    // Walks back over trailing digits; `digits` ends as the prefix length, so "ttyUSB10" splits
    // into "ttyUSB" and "10".
    std::size_t digits = device.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(device[digits - 1])))
        --digits;
    const std::string number = device.substr(digits);
    // At most a few digits in a device name; longer runs sort as text.
    const long value = number.empty() || number.size() > 9 ? -1 : std::stol(number);
    // The full name comes last in the key, so "ttyS01" and "ttyS1", equal in prefix and value,
    // still get a fixed order.
    return {device.substr(0, digits), value, device};
}

// "COM1".."COM8" exactly; 0 for anything else.
int comNumber(std::string_view text)
{
    // Exact comparison with each generated name: "com1", "COM01" and "COM9" all give 0.
    for (int n = 1; n <= PortDirectory::ChooserPorts; ++n)
        if (text == "COM" + std::to_string(n))
            return n;
    return 0;
}

bool isDevicePath(std::string_view text)
{
    // "/" alone is refused; any longer text starting with '/' counts, whether or not the device
    // exists.
    return text.size() > 1 && text.front() == '/';
}

}  // namespace

std::string PortChoice::label() const
{
    std::string details;
    // The name equals the device for a typed path, so its label does not repeat it.
    if (name != device)
        details = device;
    if (!description.empty())
        details += (details.empty() ? "" : ", ") + description;
    return details.empty() ? name : name + " (" + details + ")";
}

PortDirectory::PortDirectory(const SerialPortList& list, PortOverrides overrides)
    : m_list(list), m_overrides(std::move(overrides))
{
}

std::vector<SerialPortInfo> PortDirectory::orderedPorts() const
{
    std::vector<SerialPortInfo> ports = m_list.ports();
    // Adapters first: when only one of the two is an adapter, that one sorts first; otherwise
    // natural order puts ttyUSB2 before ttyUSB10.
    std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
        if (a.usbAdapter != b.usbAdapter)
            return a.usbAdapter;
        return naturalKey(a.device) < naturalKey(b.device);
    });
    return ports;
}

PortChoice PortDirectory::comPort(int number, const std::vector<SerialPortInfo>& ordered) const
{
    const std::string name = "COM" + std::to_string(number);
    // An override wins over the list; the list is searched only to borrow the device's
    // description.
    if (const auto mapped = m_overrides.find(number); mapped != m_overrides.end()) {
        for (const SerialPortInfo& port : ordered)
            if (port.device == mapped->second)
                return {name, port.device, port.description};
        return {name, mapped->second, {}};
    }
    // With two ports listed, COM3 has index 2, beyond the list, and falls back to /dev/ttyS2.
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < ordered.size())
        return {name, ordered[index].device, ordered[index].description};
    return {name, "/dev/ttyS" + std::to_string(number - 1), {}};
}

Result<PortChoice> PortDirectory::lookUp(std::string_view text) const
{
    const std::vector<SerialPortInfo> ordered = orderedPorts();
    if (const int number = comNumber(text))
        return comPort(number, ordered);
    if (isDevicePath(text)) {
        const std::string device(text);
        for (const SerialPortInfo& port : ordered)
            if (port.device == device)
                return PortChoice{device, device, port.description};
        return PortChoice{device, device, {}};
    }
    // Reached only when the text is neither a COM name nor a path, so refusal returns a problem
    // here and the dereference has a value.
    return *refusal(text);
}

std::optional<Problem> PortDirectory::refusal(std::string_view text)
{
    if (comNumber(text) || isDevicePath(text))
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::NotAPort);
    problem.value = text;
    return problem;
}

std::vector<PortChoice> PortDirectory::chooserPorts() const
{
    const std::vector<SerialPortInfo> ordered = orderedPorts();
    std::vector<PortChoice> ports;
    // All eight use one listing, so the numbering cannot shift between entries of a single call.
    for (int n = 1; n <= ChooserPorts; ++n)
        ports.push_back(comPort(n, ordered));
    return ports;
}

}  // namespace toolbox
