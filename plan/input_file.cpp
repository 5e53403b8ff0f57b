// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace toolbox {

namespace {

InputFileRefusal systemRefusal(int error)
{
    if (error == ENOENT)
        return {InputFileProblem::Missing, "no such file"};
    return {InputFileProblem::Unreadable, std::strerror(error)};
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
// `whatFor` names its kind, else only its start is read.
InputFileBytes readUpTo(const std::filesystem::path& path, std::uintmax_t limit, const std::string* whatFor)
{
    // O_NONBLOCK: a pipe or device swapped in answers at once instead of
    // blocking the open; it is then refused by its kind.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return {{}, systemRefusal(errno)};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return {{}, systemRefusal(errno)};
    if (!S_ISREG(status.st_mode))
        return {{}, InputFileRefusal{InputFileProblem::NotRegular, "not a regular file"}};
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (whatFor && size > limit)
        return {{}, InputFileRefusal{InputFileProblem::TooLarge, std::to_string(size) + " bytes, more than the " +
                                                                     std::to_string(limit) + " " + *whatFor +
                                                                     " can take"}};
    // The size fstat gave bounds the read: a file growing meanwhile is cut there.
    InputFileBytes result;
    result.bytes.resize(static_cast<std::size_t>(std::min(size, limit)));
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t step = ::read(file.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return {{}, systemRefusal(errno)};
        if (step == 0)
            break;
        got += static_cast<std::size_t>(step);
    }
    result.bytes.resize(got);
    return result;
}

}  // namespace

InputFileBytes readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes, const std::string& whatFor)
{
    return readUpTo(path, maxBytes, &whatFor);
}

InputFileBytes readInputFileStart(const std::filesystem::path& path, std::size_t count)
{
    return readUpTo(path, count, nullptr);
}

}  // namespace toolbox
