// SPDX-License-Identifier: GPL-3.0-or-later
// The device's end of a pseudo-terminal: devsim holds the master, the tool
// opens the slave as if it were a serial port.
#pragma once

#include <string>

namespace toolbox::devsim {

class PseudoTerminal {
public:
    // Opens a master and puts the slave side in raw mode at 38400 baud;
    // throws std::runtime_error saying which step failed.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Non-blocking; -1 after hangUp().
    int masterFd() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }

    // Closes the master: the slave's holder sees the line fail.
    void hangUp();

private:
    int m_master = -1;
    std::string m_slavePath;
};

}  // namespace toolbox::devsim
