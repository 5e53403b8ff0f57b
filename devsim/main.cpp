// SPDX-License-Identifier: GPL-3.0-or-later
// devsim: a simulated meter on a pseudo-terminal, for trying the tools'
// downloads without a device. Prints "devsim: listening on /dev/pts/N"; point
// TOOLBOX_COM<n> at that path (or at the --link symlink) and start a download.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "device_loop.h"
#include "devsim_options.h"
#include "plan/file_start.h"
#include "pseudo_terminal.h"

using namespace toolbox;
using namespace toolbox::devsim;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

std::vector<std::uint8_t> readHandshake(const std::string& path)
{
    Result<std::vector<std::uint8_t>> reply = readFileStart(path, DeviceModel::HandshakeLength);
    if (!reply && reply.problem().kind == ProblemKind::FileTooShort)
        throw std::runtime_error("the reply file " + path + " holds " + std::to_string(reply.problem().count) +
                                 " bytes, not 512");
    if (!reply)
        throw std::runtime_error("cannot read the reply file " + path);
    return std::move(*reply);
}

// A symlink to the slave for as long as devsim runs; an old symlink at the
// path is replaced, any other kind of file is left alone.
class SlaveLink {
public:
    SlaveLink(std::string path, std::string target) : m_path(std::move(path)), m_target(std::move(target))
    {
        if (m_path.empty())
            return;
        struct stat existing{};
        if (lstat(m_path.c_str(), &existing) == 0) {
            if (!S_ISLNK(existing.st_mode))
                throw std::runtime_error(m_path + " exists and is not a symlink");
            unlink(m_path.c_str());
        }
        if (symlink(m_target.c_str(), m_path.c_str()) != 0)
            throw std::runtime_error("cannot link " + m_path + " to " + m_target + ": " + std::strerror(errno));
    }

    // Removes the link unless something else has taken its place meanwhile.
    ~SlaveLink()
    {
        if (m_path.empty())
            return;
        char pointsTo[256];
        const ssize_t length = readlink(m_path.c_str(), pointsTo, sizeof pointsTo - 1);
        if (length >= 0 && std::string(pointsTo, static_cast<std::size_t>(length)) == m_target)
            unlink(m_path.c_str());
    }

    SlaveLink(const SlaveLink&) = delete;
    SlaveLink& operator=(const SlaveLink&) = delete;

private:
    std::string m_path;
    std::string m_target;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    DevsimOptions options;
    try {
        options = parseOptions(arguments);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "devsim: %s\n%s", error.what(), Usage);
        return 2;
    }
    // The tests and scripts read the listening line through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // The stopping signals are let in only while the loop waits, so a stop
    // never cuts a file write short.
    struct sigaction action{};
    action.sa_handler = requestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigset_t stopSignals;
    sigset_t waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);

    try {
        DeviceModel model(options.faults, options.replyFile.empty() ? DeviceModel::defaultHandshake()
                                                                    : readHandshake(options.replyFile));
        PseudoTerminal pty;
        const SlaveLink link(options.linkPath, pty.slavePath());
        std::printf("devsim: listening on %s\n", pty.slavePath().c_str());
        DeviceLoop(pty, model, options).run(stopRequested, waitMask);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "devsim: %s\n", error.what());
        return 1;
    }
    return 0;
}
