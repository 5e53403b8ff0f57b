// SPDX-License-Identifier: GPL-3.0-or-later
#include "slave_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace toolbox::devsim {

SlaveWatch::SlaveWatch(const std::string& slavePath)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error(std::string("cannot watch the pseudo-terminal: ") + std::strerror(errno));
    // Reports both opens and closes of the slave. The descriptor is closed by hand on failure
    // because the destructor will not run.
    if (inotify_add_watch(m_fd, slavePath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        const int error = errno;
        close(m_fd);
        throw std::runtime_error("cannot watch " + slavePath + ": " + std::strerror(error));
    }
}

SlaveWatch::~SlaveWatch()
{
    close(m_fd);
}

void SlaveWatch::clear()
{
    char notices[4096];
    // The descriptor is non-blocking, so the loop ends when the queue is empty and read returns
    // -1.
    while (read(m_fd, notices, sizeof notices) > 0) {
    }
}

}  // namespace toolbox::devsim
