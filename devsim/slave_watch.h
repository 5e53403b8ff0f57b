// SPDX-License-Identifier: GPL-3.0-or-later
// Tells devsim when a program opens or closes the pseudo-terminal's slave.
// While no program holds the slave, the master polls as hung up at once, so
// devsim cannot sleep on it then; it sleeps on this watch instead.
#pragma once

#include <string>

namespace toolbox::devsim {

class SlaveWatch {
public:
    // Throws std::runtime_error when the slave cannot be watched.
    explicit SlaveWatch(const std::string& slavePath);
    ~SlaveWatch();
    SlaveWatch(const SlaveWatch&) = delete;
    SlaveWatch& operator=(const SlaveWatch&) = delete;

    // Non-blocking; readable while notices of opens and closes wait.
    int fd() const { return m_fd; }
    // Forgets the notices that wait.
    void clear();

private:
    int m_fd = -1;
};

}  // namespace toolbox::devsim
