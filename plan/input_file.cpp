// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace toolbox {

namespace {

Problem fileProblem(ProblemKind kind, const std::filesystem::path& path, FileRole role)
{
    Problem problem = problemOf(kind, path);
    problem.code = static_cast<int>(role);
    return problem;
}

Problem systemProblem(int error, const std::filesystem::path& path, FileRole role)
{
    if (error == ENOENT)
        return fileProblem(ProblemKind::FileMissing, path, role);
    Problem problem = fileProblem(ProblemKind::FileUnreadable, path, role);
    problem.error = error;
    return problem;
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Reads at most `limit` bytes; a file larger than that is refused when
// `whole`, else only its start is read.
Result<std::vector<std::uint8_t>> readUpTo(const std::filesystem::path& path, std::uintmax_t limit, bool whole,
                                           FileRole role)
{
    // O_NONBLOCK: a pipe or device swapped in answers at once instead of
    // blocking the open; it is then refused by its kind.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return systemProblem(errno, path, role);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return systemProblem(errno, path, role);
    if (!S_ISREG(status.st_mode))
        return fileProblem(ProblemKind::FileNotRegular, path, role);
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (whole && size > limit) {
        Problem problem = fileProblem(ProblemKind::FileTooLarge, path, role);
        problem.count = static_cast<long long>(size);
        problem.limit = static_cast<long long>(limit);
        return problem;
    }
    // The size fstat gave bounds the read: a file growing meanwhile is cut there.
    std::vector<std::uint8_t> bytes;
    bytes.resize(static_cast<std::size_t>(std::min(size, limit)));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t step = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return systemProblem(errno, path, role);
        if (step == 0)
            break;
        got += static_cast<std::size_t>(step);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>> readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                FileRole role)
{
    return readUpTo(path, maxBytes, true, role);
}

Result<std::vector<std::uint8_t>> readInputFileStart(const std::filesystem::path& path, std::size_t count)
{
    return readUpTo(path, count, false, FileRole::DataFile);
}

}  // namespace toolbox
