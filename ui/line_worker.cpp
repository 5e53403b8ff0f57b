// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_worker.h"

#include <QCoreApplication>

namespace toolbox {

LineThread::LineThread(SerialLine& line) : m_line(line)
{
    m_thread.setObjectName("serial line");
    m_onLineThread.moveToThread(&m_thread);
    m_thread.start();
}

LineThread::~LineThread()
{
    stop();
}

void LineThread::run(std::function<void(SerialLine&)> work, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        &m_onLineThread,
        [this, work = std::move(work), done = std::move(done)] {
            work(m_line);
            toWindow(done);
        },
        Qt::QueuedConnection);
}

void LineThread::toWindow(std::function<void()> update)
{
    QMetaObject::invokeMethod(&m_onWindow, std::move(update), Qt::QueuedConnection);
}

void LineThread::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    // Ends the wait of a running transfer at once; the close comes after it,
    // on the thread the port belongs to.
    m_line.cancel();
    QMetaObject::invokeMethod(
        &m_onLineThread,
        [this] {
            m_line.close();
            m_thread.quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    // What the work said after the window closed has no window to go to.
    QCoreApplication::removePostedEvents(&m_onWindow);
}

void LineAtOnce::run(std::function<void(SerialLine&)> work, std::function<void()> done)
{
    work(m_line);
    done();
}

void LineAtOnce::stop()
{
    m_line.cancel();
    m_line.close();
}

}  // namespace toolbox
