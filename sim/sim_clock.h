// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual clock with a queue of timed events. Nothing here sleeps: waiting
// for the next event moves the clock to it, so a 3-second time-out takes
// microseconds and always fires at exactly the same virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace toolbox {

using SimMicros = std::int64_t;

class SimClock {
public:
    using EventId = std::uint64_t;

    SimMicros now() const { return m_now; }

    EventId schedule(SimMicros at, std::function<void()> action);
    void cancel(EventId id);

    // Runs the events due now, including those they schedule for now.
    // Returns whether any ran.
    bool runDue();
    // Moves the clock to the earliest queued event and runs what is due then.
    // Throws std::logic_error when the queue is empty: a real program would
    // hang there, so a test must fail instead.
    void advanceToNext();
    // Moves the clock to the earliest queued event and runs what is due then,
    // or to `limit` when nothing comes before it.
    void advanceToNextBefore(SimMicros limit);

private:
    // Ordered by time, then by the order of scheduling.
    std::map<std::pair<SimMicros, EventId>, std::function<void()>> m_queue;
    std::map<EventId, SimMicros> m_timeOf;
    SimMicros m_now = 0;
    EventId m_nextId = 1;
};

}  // namespace toolbox
