// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace toolbox {

namespace {

// Gives the temporary file a name of its own beside the destination; O_EXCL
// never opens a file or link someone else put there.
int createTemporary(const std::filesystem::path& path, mode_t mode, std::filesystem::path& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path;
        temporary.replace_filename("." + path.filename().string() + "." + std::to_string(random()) + ".part");
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

std::optional<std::string> writeAll(int file, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return std::strerror(step < 0 ? errno : EIO);
        written += static_cast<std::size_t>(step);
    }
    return std::nullopt;
}

// The rename is only lasting once the folder is flushed too; a folder that
// cannot be flushed still holds the new file.
void syncFolder(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// The destination as it is now, asked of the name itself (a link is not
// followed): refused when it is anything but a regular file the user may
// write, or missing.
std::optional<WriteFailure> refuseDestination(const std::filesystem::path& path, struct stat& earlier,
                                              bool& hasEarlier)
{
    hasEarlier = ::lstat(path.c_str(), &earlier) == 0;
    if (!hasEarlier && errno != ENOENT)
        return WriteFailure{path, std::strerror(errno), false};
    if (!hasEarlier)
        return std::nullopt;
    if (S_ISLNK(earlier.st_mode))
        return WriteFailure{path, "a symbolic link, which is not followed", false};
    if (S_ISDIR(earlier.st_mode))
        return WriteFailure{path, std::strerror(EISDIR), false};
    if (!S_ISREG(earlier.st_mode))
        return WriteFailure{path, "not a regular file", false};
    // The rename would replace a file the user made read-only.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return WriteFailure{path, std::strerror(errno), true};
    return std::nullopt;
}

}  // namespace

std::string describe(const WriteFailure& failure)
{
    std::string text = "cannot write " + failure.path.string() + ": " + failure.reason;
    if (failure.earlierKept)
        text += "; the earlier " + failure.path.filename().string() + " is kept";
    return text;
}

std::optional<WriteFailure> checkReplaceable(const std::filesystem::path& path)
{
    struct stat earlier {};
    bool hasEarlier = false;
    if (auto refusal = refuseDestination(path, earlier, hasEarlier))
        return refusal;
    // Only a file made in the folder shows that it can be written (root's
    // permission checks always pass).
    std::filesystem::path temporary;
    const int file = createTemporary(path, 0600, temporary);
    if (file < 0)
        return WriteFailure{path, std::strerror(errno), hasEarlier};
    ::close(file);
    ::unlink(temporary.c_str());
    return std::nullopt;
}

std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, const FileFill& fill)
{
    struct stat earlier {};
    bool hasEarlier = false;
    if (auto refusal = refuseDestination(path, earlier, hasEarlier))
        return refusal;

    const mode_t mode = hasEarlier ? (earlier.st_mode & 0777) : 0666;
    std::filesystem::path temporary;
    const int file = createTemporary(path, hasEarlier ? 0600 : mode, temporary);
    if (file < 0)
        return WriteFailure{path, std::strerror(errno), hasEarlier};

    std::optional<std::string> problem;
    if (hasEarlier) {
        // Exactly the earlier mode, whatever the umask; the owner too where
        // allowed (root saving a user's plan leaves it the user's).
        if (::fchmod(file, mode) != 0)
            problem = std::strerror(errno);
        else if (::geteuid() == 0)
            static_cast<void>(::fchown(file, earlier.st_uid, earlier.st_gid));
    }
    if (!problem)
        problem = fill(file);
    if (!problem && ::fsync(file) != 0)
        problem = std::strerror(errno);
    if (::close(file) != 0 && !problem)
        problem = std::strerror(errno);
    if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0)
        problem = std::strerror(errno);
    if (problem) {
        ::unlink(temporary.c_str());
        return WriteFailure{path, *problem, hasEarlier};
    }
    syncFolder(path);
    return std::nullopt;
}

std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    return replaceFile(path, [bytes](int file) { return writeAll(file, bytes); });
}

std::optional<WriteFailure> replaceFile(const std::filesystem::path& path, std::string_view text)
{
    return replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace toolbox
