// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_clock.h"

#include <algorithm>
#include <stdexcept>

namespace toolbox {

SimClock::EventId SimClock::schedule(SimMicros at, std::function<void()> action)
{
    const EventId id = m_nextId++;
    // A past time is clamped to now; events at one time run in order of scheduling, as ids only
    // grow.
    if (at < m_now)
        at = m_now;
    m_queue.emplace(std::make_pair(at, id), std::move(action));
    m_timeOf.emplace(id, at);
    return id;
}

void SimClock::cancel(EventId id)
{
    const auto it = m_timeOf.find(id);
    if (it == m_timeOf.end())
        return;
    m_queue.erase({it->second, id});
    m_timeOf.erase(it);
}

bool SimClock::runDue()
{
    bool ran = false;
    while (!m_queue.empty() && m_queue.begin()->first.first <= m_now) {
        // The node leaves both maps before its action runs, so the action may schedule or cancel
        // freely; the loop re-reads the front, so events it schedules for now run too.
        auto node = m_queue.extract(m_queue.begin());
        m_timeOf.erase(node.key().second);
        node.mapped()();
        ran = true;
    }
    return ran;
}

void SimClock::advanceToNext()
{
    if (m_queue.empty())
        throw std::logic_error("simulated wait with no event left to come");
    m_now = m_queue.begin()->first.first;
    runDue();
}

void SimClock::advanceToNextBefore(SimMicros limit)
{
    // When nothing comes by the limit the clock moves to it, but never backwards.
    if (m_queue.empty() || m_queue.begin()->first.first > limit) {
        m_now = std::max(m_now, limit);
        return;
    }
    m_now = std::max(m_now, m_queue.begin()->first.first);
    runDue();
}

}  // namespace toolbox
