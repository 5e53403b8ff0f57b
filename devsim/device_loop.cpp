// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "transfer_report.h"

namespace toolbox::devsim {

namespace {

// A sleeping process can wake a few hundred microseconds late (commonly so
// on virtual machines), which would delay every answer. So the waits end
// this much before a deadline and the rest is spent polling without sleep.
constexpr std::chrono::microseconds SpinWindow{500};

void writeFile(const std::string& path, const std::string& what, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        std::fprintf(stderr, "devsim: cannot write the %s to %s\n", what.c_str(), path.c_str());
}

}  // namespace

DeviceLoop::DeviceLoop(PseudoTerminal& pty, DeviceModel& model, const DevsimOptions& options)
    : m_pty(pty),
      m_model(model),
      m_options(options),
      m_fromTool(options.lineTiming ? ByteTimeAt38400 : std::chrono::nanoseconds{0}),
      m_toTool(options.lineTiming ? ByteTimeAt38400 : std::chrono::nanoseconds{0}),
      m_slaveWatch(pty.slavePath())
{
}

void DeviceLoop::run(const volatile std::sig_atomic_t& stopRequested, const sigset_t& waitMask)
{
    while (!stopRequested) {
        writeDueAnswers();
        if (m_hangUpAt && *m_hangUpAt <= Clock::now()) {
            m_pty.hangUp();
            endTransfer(*m_hangUpAt, TransferEnd::HungUp);
            return;
        }
        // Leaving while the tool still holds the port would hang up on it.
        if (m_options.once && m_transferEnded && m_answers.empty() && m_toolAbsent)
            return;
        wait(waitMask);
    }
}

std::optional<Clock::time_point> DeviceLoop::nextDeadline() const
{
    std::optional<Clock::time_point> deadline = m_hangUpAt;
    if (!m_answers.empty() && (!deadline || m_answers.front().due < *deadline))
        deadline = m_answers.front().due;
    return deadline;
}

void DeviceLoop::wait(const sigset_t& waitMask)
{
    std::optional<Clock::duration> wait;  // none: until the tool sends
    if (const std::optional<Clock::time_point> deadline = nextDeadline())
        wait = std::max(*deadline - SpinWindow - Clock::now(), Clock::duration::zero());
    timespec timeout{};
    if (wait) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*wait).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    // While the tool is away, the notices of opens and closes are read before
    // the master is polled again: an open after that poll always wakes the
    // next wait.
    pollfd watched{m_toolAbsent ? m_slaveWatch.fd() : m_pty.masterFd(), POLLIN, 0};
    const int ready = ppoll(&watched, 1, wait ? &timeout : nullptr, &waitMask);
    if (ready < 0) {
        if (errno == EINTR)
            return;
        throw std::runtime_error(std::string("cannot wait for the tool's bytes: ") + std::strerror(errno));
    }
    if (m_toolAbsent) {
        if (watched.revents & POLLIN) {
            m_slaveWatch.clear();
            m_toolAbsent = false;
        }
        return;
    }
    if (watched.revents & POLLIN)
        readFromTool();
    else if (watched.revents & POLLHUP)
        toolLeft();
}

void DeviceLoop::readFromTool()
{
    std::uint8_t buffer[4096];
    const ssize_t count = read(m_pty.masterFd(), buffer, sizeof buffer);
    if (count < 0) {
        // EIO: the tool closed the slave (between transfers, say) and may open it again.
        if (errno == EIO)
            toolLeft();
        else if (errno != EAGAIN && errno != EINTR)
            throw std::runtime_error(std::string("cannot read from the pseudo-terminal: ") + std::strerror(errno));
        return;
    }
    const Clock::time_point sentAt = Clock::now();
    for (ssize_t i = 0; i < count && !m_model.hungUp(); ++i)
        take(buffer[i], m_fromTool.carry(sentAt, 1));
}

void DeviceLoop::take(std::uint8_t byte, Clock::time_point arrival)
{
    const int transfers = m_model.transfersStarted();
    const bool wasFinished = m_model.finished();
    std::vector<std::uint8_t> answer = m_model.onByte(byte);

    if (m_model.transfersStarted() != transfers) {
        m_transferStart = arrival;
        m_transferEnded = false;
        m_answersLate = m_latestAnswer = {};
    }
    if (!answer.empty()) {
        const Clock::time_point due = m_toTool.carry(arrival, answer.size());
        m_answers.push_back({due, std::move(answer)});
    }
    if (m_model.hungUp())
        m_hangUpAt = arrival;
    else if (m_model.finished() && !wasFinished)
        endTransfer(arrival, TransferEnd::Finished);
}

void DeviceLoop::toolLeft()
{
    m_toolAbsent = true;
    // A tool that closes the port part-way has given up (a time-out, a
    // restore left unanswered): the transfer ends here, and a new one starts
    // with its next handshake byte.
    if (m_model.transfersStarted() > 0 && !m_transferEnded && !m_hangUpAt)
        endTransfer(Clock::now(), TransferEnd::LeftByTheTool);
}

void DeviceLoop::writeDueAnswers()
{
    const Clock::time_point now = Clock::now();
    while (!m_answers.empty() && m_answers.front().due <= now) {
        const std::vector<std::uint8_t>& bytes = m_answers.front().bytes;
        const ssize_t written = write(m_pty.masterFd(), bytes.data(), bytes.size());
        const Clock::duration late = Clock::now() - m_answers.front().due;
        m_answersLate += late;
        m_latestAnswer = std::max(m_latestAnswer, late);
        // EIO: the tool has closed the port and the answer is lost, as it
        // would be on a real line.
        if (written < 0 && errno != EIO)
            std::fprintf(stderr, "devsim: cannot write an answer: %s\n", std::strerror(errno));
        else if (written >= 0 && static_cast<std::size_t>(written) != bytes.size())
            std::fprintf(stderr, "devsim: wrote only %zd of %zu answer bytes\n", written, bytes.size());
        m_answers.pop_front();
    }
}

void DeviceLoop::endTransfer(Clock::time_point at, TransferEnd end)
{
    m_transferEnded = true;
    TransferSummary summary = TransferSummary::of(m_model, end, at - m_transferStart);
    summary.answersLate = m_answersLate;
    summary.latestAnswer = m_latestAnswer;
    if (!m_options.reportFile.empty()) {
        const std::string text = reportText(summary);
        writeFile(m_options.reportFile, "report", {text.begin(), text.end()});
    }
    if (end == TransferEnd::Finished && !m_options.imageOut.empty())
        writeFile(m_options.imageOut, "image", m_model.image());
    // Announced once the files are written, so a watcher may read them then.
    std::printf("devsim: %s\n", summaryLine(summary).c_str());
}

}  // namespace toolbox::devsim
