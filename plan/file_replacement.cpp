// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

Problem systemError(int error)
{
    Problem problem = problemOf(ProblemKind::FileNotWritten);
    problem.error = error;
    return problem;
}

// The problem of writing `path`, told by what stopped it: an errno, a
// library's reason, or a refusal of what is at the name.
Problem writeProblem(const std::filesystem::path& path, bool earlierKept, Problem cause)
{
    cause.kind = earlierKept ? ProblemKind::FileNotReplaced : ProblemKind::FileNotWritten;
    cause.file = path;
    return cause;
}

Problem refusal(WriteRefusal why)
{
    Problem problem = problemOf(ProblemKind::FileNotWritten);
    problem.code = static_cast<int>(why);
    return problem;
}

Result<> writeAll(int file, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return systemError(step < 0 ? errno : EIO);
        written += static_cast<std::size_t>(step);
    }
    return done();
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
Result<> refuseDestination(const std::filesystem::path& path, struct stat& earlier, bool& hasEarlier)
{
    hasEarlier = ::lstat(path.c_str(), &earlier) == 0;
    if (!hasEarlier && errno != ENOENT)
        return writeProblem(path, false, systemError(errno));
    if (!hasEarlier)
        return done();
    if (S_ISLNK(earlier.st_mode))
        return writeProblem(path, false, refusal(WriteRefusal::SymbolicLink));
    if (S_ISDIR(earlier.st_mode))
        return writeProblem(path, false, systemError(EISDIR));
    if (!S_ISREG(earlier.st_mode))
        return writeProblem(path, false, refusal(WriteRefusal::NotRegular));
    // The rename would replace a file the user made read-only.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return writeProblem(path, true, systemError(errno));
    return done();
}

}  // namespace

Result<> checkReplaceable(const std::filesystem::path& path)
{
    struct stat earlier {};
    bool hasEarlier = false;
    if (Result<> destination = refuseDestination(path, earlier, hasEarlier); !destination)
        return destination;
    // Only a file made in the folder shows that it can be written (root's
    // permission checks always pass).
    std::filesystem::path temporary;
    const int file = createTemporary(path, 0600, temporary);
    if (file < 0)
        return writeProblem(path, hasEarlier, systemError(errno));
    ::close(file);
    ::unlink(temporary.c_str());
    return done();
}

Result<> replaceFile(const std::filesystem::path& path, const FileFill& fill)
{
    struct stat earlier {};
    bool hasEarlier = false;
    if (Result<> destination = refuseDestination(path, earlier, hasEarlier); !destination)
        return destination;

    const mode_t mode = hasEarlier ? (earlier.st_mode & 0777) : 0666;
    std::filesystem::path temporary;
    const int file = createTemporary(path, hasEarlier ? 0600 : mode, temporary);
    if (file < 0)
        return writeProblem(path, hasEarlier, systemError(errno));

    Result<> written = done();
    if (hasEarlier) {
        // Exactly the earlier mode, whatever the umask; the owner too where
        // allowed (root saving a user's plan leaves it the user's).
        if (::fchmod(file, mode) != 0)
            written = systemError(errno);
        else if (::geteuid() == 0)
            static_cast<void>(::fchown(file, earlier.st_uid, earlier.st_gid));
    }
    if (written)
        written = fill(file);
    if (written && ::fsync(file) != 0)
        written = systemError(errno);
    if (::close(file) != 0 && written)
        written = systemError(errno);
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0)
        written = systemError(errno);
    if (!written) {
        ::unlink(temporary.c_str());
        return writeProblem(path, hasEarlier, written.problem());
    }
    syncFolder(path);
    return done();
}

Result<> replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    return replaceFile(path, [bytes](int file) { return writeAll(file, bytes); });
}

Result<> replaceFile(const std::filesystem::path& path, std::string_view text)
{
    return replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace toolbox
