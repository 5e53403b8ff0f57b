// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace toolbox::devsim {

namespace {

// Reads errno for the message, so it must be called before anything else can change errno.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps the terminal from becoming devsim's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        fail("cannot open a pseudo-terminal master");
    // A constructor that throws gets no destructor call, so the master is closed here on any later
    // failure.
    try {
        if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            fail("cannot unlock the pseudo-terminal slave");
        char name[128];
        if (ptsname_r(m_master, name, sizeof name) != 0)
            fail("cannot name the pseudo-terminal slave");
        m_slavePath = name;

        // Raw from the start, so nothing is echoed or translated before the
        // tool sets the line up itself.
        const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0)
            fail("cannot open " + m_slavePath);
        termios settings{};
        // The comma expression lets cfmakeraw, which returns nothing, sit in the && chain; the
        // chain stops at the first failing call.
        const bool ok = tcgetattr(slave, &settings) == 0 && (cfmakeraw(&settings), true) &&
                        cfsetspeed(&settings, B38400) == 0 && tcsetattr(slave, TCSANOW, &settings) == 0;
        // close may change errno, so it is saved and restored for fail's message.
        const int savedErrno = errno;
        close(slave);
        errno = savedErrno;
        if (!ok)
            fail("cannot put " + m_slavePath + " in raw mode");

        // Non-blocking, so a read with nothing waiting returns EAGAIN instead of stopping the
        // loop.
        const int flags = fcntl(m_master, F_GETFL);
        if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
            fail("cannot make the pseudo-terminal master non-blocking");
    } catch (...) {
        close(m_master);
        throw;
    }
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

void PseudoTerminal::hangUp()
{
    if (m_master >= 0)
        close(m_master);
    // Set to -1 so a second call, including the destructor's after an earlier hang-up, closes
    // nothing.
    m_master = -1;
}

}  // namespace toolbox::devsim
