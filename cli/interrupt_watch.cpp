// SPDX-License-Identifier: GPL-3.0-or-later
#include "interrupt_watch.h"

#include <atomic>
#include <csignal>

namespace toolbox {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
std::atomic<SerialLine*> watchedLine = nullptr;
static_assert(std::atomic<SerialLine*>::is_always_lock_free);

constexpr int WatchedSignals[] = {SIGINT, SIGTERM};

extern "C" void noteSignal(int signalNumber)
{
    caughtSignal = signalNumber;
    if (SerialLine* line = watchedLine.load())
        line->cancel();
}

}  // namespace

InterruptWatch::InterruptWatch(SerialLine& line)
{
    caughtSignal = 0;
    watchedLine = &line;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // The first signal stops the transfer; should that hang, the next one
    // ends the program the default way. A file being written meanwhile is
    // written whole.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

InterruptWatch::~InterruptWatch()
{
    for (int signalNumber : WatchedSignals)
        std::signal(signalNumber, SIG_DFL);
    watchedLine = nullptr;
}

int InterruptWatch::signalNumber() const
{
    return caughtSignal;
}

}  // namespace toolbox
