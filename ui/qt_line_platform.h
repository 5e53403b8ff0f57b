// SPDX-License-Identifier: GPL-3.0-or-later
// A window's serial line as the programs have it: the Qt serial line (traced
// to a file when one is named), on a thread of its own, and the machine's
// serial ports with COMn overrides.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "link/line_trace.h"
#include "link/qt/qt_serial_line.h"
#include "link/qt/qt_serial_port_list.h"
#include "ui/link_window.h"

namespace toolbox {

class QtLinePlatform {
public:
    explicit QtLinePlatform(PortOverrides overrides = {}, const std::filesystem::path& trace = {});

    LinePlatform platform() { return {*m_line, *m_worker, m_ports}; }

private:
    QtSerialLine m_port;
    std::ofstream m_traceLog;
    std::unique_ptr<TracedSerialLine> m_traced;
    SerialLine* m_line = &m_port;
    QtSerialPortList m_portList;
    PortDirectory m_ports;
    // Last: it stops, and closes the line, before the line goes.
    std::unique_ptr<LineThread> m_worker;
};

}  // namespace toolbox
