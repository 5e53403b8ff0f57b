// SPDX-License-Identifier: GPL-3.0-or-later
#include "interrupt_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace toolbox {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
int wakeUpPipe[2] = {-1, -1};

constexpr int WatchedSignals[] = {SIGINT, SIGTERM};

extern "C" void noteSignal(int signalNumber)
{
    const int savedErrno = errno;
    caughtSignal = signalNumber;
    const char byte = 1;
    // Non-blocking: a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(wakeUpPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : m_onInterrupt(std::move(onInterrupt))
{
    if (::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot watch for Ctrl+C: no pipe");
    caughtSignal = 0;
    m_notifier = std::make_unique<QSocketNotifier>(wakeUpPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(wakeUpPipe[0], bytes, sizeof bytes) > 0) {
        }
        m_notifier->setEnabled(false);  // one reaction is enough
        m_onInterrupt();
    });

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // The first signal stops the transfer; should that hang, the next one
    // ends the program the default way.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

InterruptWatch::~InterruptWatch()
{
    for (int signalNumber : WatchedSignals)
        std::signal(signalNumber, SIG_DFL);
    m_notifier.reset();
    ::close(wakeUpPipe[0]);
    ::close(wakeUpPipe[1]);
    wakeUpPipe[0] = wakeUpPipe[1] = -1;
}

int InterruptWatch::signalNumber() const
{
    return caughtSignal;
}

}  // namespace toolbox
