// SPDX-License-Identifier: GPL-3.0-or-later
// devsim as a child process of a test or benchmark: started with the given
// arguments, ready once it has printed its listening line.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace toolbox::devsim {

class DevsimProcess {
public:
    // Starts devsim and waits for "devsim: listening on ..."; throws
    // std::runtime_error with its output when it does not get that far.
    explicit DevsimProcess(const QStringList& arguments);
    // Stops devsim if it is still running.
    ~DevsimProcess();
    DevsimProcess(const DevsimProcess&) = delete;
    DevsimProcess& operator=(const DevsimProcess&) = delete;

    // Waits for devsim to exit by itself (it does with --once); false when it
    // is still running after `msecs` or exited with a failure.
    bool waitForExit(int msecs);
    // Asks devsim to stop (SIGTERM) and waits; true when it exited cleanly.
    bool stop(int msecs);
    // Everything devsim has printed so far, stdout and stderr.
    QString output();
    // Waits until devsim has printed `text` `times` times in all; false when
    // it has not within `msecs`. A transfer's summary line comes after its
    // report and image files are written.
    bool waitForOutput(const QString& text, int times, int msecs);
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_output;
};

}  // namespace toolbox::devsim
