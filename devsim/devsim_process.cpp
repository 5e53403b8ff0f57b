// SPDX-License-Identifier: GPL-3.0-or-later
#include "devsim_process.h"

#include <QDeadlineTimer>

#include <stdexcept>

namespace toolbox::devsim {

namespace {

// Bounds starting, the wait for the listening line, and each of the two waits in the destructor,
// so stopping a stuck devsim can take up to twice this.
constexpr int StartTimeoutMs = 5000;

}  // namespace

DevsimProcess::DevsimProcess(const QStringList& arguments)
{
    // Merged, so output() also holds stderr and the error thrown below carries devsim's own
    // message.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(DEVSIM_PATH), arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        throw std::runtime_error("cannot start " DEVSIM_PATH ": " + m_process.errorString().toStdString());
    if (!waitForOutput(QStringLiteral("devsim: listening on "), 1, StartTimeoutMs))
        throw std::runtime_error("devsim did not start listening: " + output().toStdString());
}

bool DevsimProcess::waitForOutput(const QString& text, int times, int msecs)
{
    // One deadline for the whole loop, so several partial reads together wait at most `msecs`, not
    // `msecs` each.
    QDeadlineTimer deadline(msecs);
    // Counts over everything printed since start, so `times` is a running total: a second
    // transfer's line is awaited with 2, not 1.
    while (output().count(text) < times) {
        if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return true;
}

DevsimProcess::~DevsimProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, so devsim leaves its loop normally and removes its link. Kill only if it has
    // not exited in time; the last wait reaps the process.
    m_process.terminate();
    if (!m_process.waitForFinished(StartTimeoutMs))
        m_process.kill();
    m_process.waitForFinished(StartTimeoutMs);
}

bool DevsimProcess::waitForExit(int msecs)
{
    // Already exited: the status is checked without waiting.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(msecs))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool DevsimProcess::stop(int msecs)
{
    m_process.terminate();
    return waitForExit(msecs);
}

QString DevsimProcess::output()
{
    // readAll drains the pipe, so each read is appended to m_output. Otherwise text read by one
    // call would be lost to the next.
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_output;
}

}  // namespace toolbox::devsim
