// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_line_platform.h"

namespace toolbox {

QtLinePlatform::QtLinePlatform(PortOverrides overrides, const std::filesystem::path& trace)
    : m_ports(m_portList, std::move(overrides))
{
    // An empty path means no trace; a trace file that fails to open leaves m_line on the bare
    // port, so the program runs untraced.
    if (!trace.empty()) {
        m_traceLog.open(trace, std::ios::app);
        if (m_traceLog) {
            m_traced = std::make_unique<TracedSerialLine>(m_port, m_traceLog);
            m_line = m_traced.get();
        }
    }
    // Built only once m_line is settled, so the thread drives the traced line whenever there is
    // one.
    m_worker = std::make_unique<LineThread>(*m_line);
}

}  // namespace toolbox
