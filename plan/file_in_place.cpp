#include "file_in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace toolbox {

namespace {

std::string cannotWrite(const std::filesystem::path& path, int error)
{
    return "cannot write " + path.string() + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                        std::uintmax_t offset)
{
    // Write-only and without O_TRUNC: a file that cannot be opened so is left
    // as it is, never emptied by a second try.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0)
        return cannotWrite(path, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::pwrite(file, bytes.data() + written, bytes.size() - written,
                                      static_cast<off_t>(offset + written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const int error = step < 0 ? errno : EIO;
            ::close(file);
            return cannotWrite(path, error);
        }
        written += static_cast<std::size_t>(step);
    }
    if (::close(file) != 0)
        return cannotWrite(path, errno);
    return std::nullopt;
}

}  // namespace toolbox
