// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_serial_port_list.h"

#include <QFile>
#include <QSerialPortInfo>

namespace toolbox {

namespace {

// Linux lists a ttyS port for every UART slot the driver reserves, with or
// without a chip behind it; sysfs gives the slots without one type 0.
bool hasUart(const QSerialPortInfo& port)
{
    if (!port.portName().startsWith(QLatin1String("ttyS")))
        return true;
    QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(port.portName()));
    if (!type.open(QIODevice::ReadOnly))
        return true;
    return type.readAll().trimmed() != "0";
}

bool isUsbAdapter(const QSerialPortInfo& port)
{
    return port.hasVendorIdentifier() || port.portName().startsWith(QLatin1String("ttyUSB")) ||
           port.portName().startsWith(QLatin1String("ttyACM"));
}

}  // namespace

std::vector<SerialPortInfo> QtSerialPortList::ports() const
{
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (hasUart(port))
            ports.push_back({port.systemLocation().toStdString(), port.description().toStdString(), isUsbAdapter(port)});
    }
    return ports;
}

}  // namespace toolbox
