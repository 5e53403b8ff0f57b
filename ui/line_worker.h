// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window's work on its serial line runs. The programs give the line a
// thread of its own (LineThread): a transfer's waits block only that thread,
// the window stays responsive and shows the progress as it comes, and closing
// the window cancels the line. Tests on the simulated line run the work at
// once on the window's thread (LineAtOnce), so that the virtual clock gives
// exact times and a test can act at a given moment of a transfer.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

#include "link/serial_line.h"

namespace toolbox {

class LineWorker {
public:
    virtual ~LineWorker() = default;
    // Runs `work` with the line, then `done` on the window's thread.
    virtual void run(std::function<void(SerialLine&)> work, std::function<void()> done) = 0;
    // From the work: runs `update` on the window's thread.
    virtual void toWindow(std::function<void()> update) = 0;
    // Cancels the line, closes it and ends the worker. Work not yet done
    // reports nothing more.
    virtual void stop() = 0;
};

class LineThread : public LineWorker {
public:
    // Made on the window's thread.
    explicit LineThread(SerialLine& line);
    ~LineThread() override;
    LineThread(const LineThread&) = delete;
    LineThread& operator=(const LineThread&) = delete;

    void run(std::function<void(SerialLine&)> work, std::function<void()> done) override;
    void toWindow(std::function<void()> update) override;
    void stop() override;

private:
    SerialLine& m_line;
    QThread m_thread;
    QObject m_onLineThread;  // queued work runs in its thread
    QObject m_onWindow;      // queued updates run in the window's thread
    bool m_stopped = false;
};

class LineAtOnce : public LineWorker {
public:
    explicit LineAtOnce(SerialLine& line) : m_line(line) {}

    void run(std::function<void(SerialLine&)> work, std::function<void()> done) override;
    void toWindow(std::function<void()> update) override { update(); }
    void stop() override;

private:
    SerialLine& m_line;
};

}  // namespace toolbox
