// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_file_copy.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace toolbox {

namespace {

Problem copyProblem(int error)
{
    Problem problem = problemOf(ProblemKind::PrivateCopyFailed);
    problem.error = error;
    return problem;
}

}  // namespace

PrivateFileCopy::PrivateFileCopy(std::span<const std::uint8_t> bytes)
{
    // The in-memory file is on no filesystem; MFD_CLOEXEC keeps the descriptor from programs
    // started later.
    m_descriptor = memfd_create("toolbox-copy", MFD_CLOEXEC);
    if (m_descriptor < 0) {
        m_problem = copyProblem(errno);
        return;
    }
    // Opening this name reaches the same file through the descriptor with a fresh offset at zero,
    // so the writes below need no rewind; it works only while m_descriptor is open.
    m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(m_descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        // A zero-byte write would loop forever, so it fails as EIO; after any failure problem() is
        // set and the copy is incomplete.
        if (step <= 0) {
            m_problem = copyProblem(step < 0 ? errno : EIO);
            return;
        }
        written += static_cast<std::size_t>(step);
    }
}

PrivateFileCopy::~PrivateFileCopy()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

}  // namespace toolbox
