// SPDX-License-Identifier: GPL-3.0-or-later
// A full disk for the span of a scope: writes beyond `bytes` fail with EFBIG
// ("File too large") instead of raising SIGXFSZ. Tests run as root, so a
// folder without write permission cannot make a write fail.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace toolbox::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace toolbox::testing
