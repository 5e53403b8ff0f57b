// SPDX-License-Identifier: GPL-3.0-or-later
// Line time on a 38400 baud 8N1 line: a byte is 10 bits, 260.42 µs. One
// direction of the line is busy while it carries bytes; bytes handed to a
// busy line wait their turn.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace toolbox::devsim {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::nanoseconds ByteTimeAt38400{260417};

class LineDirection {
public:
    // A byte time of zero carries bytes at once.
    explicit LineDirection(std::chrono::nanoseconds byteTime) : m_byteTime(byteTime) {}

    // Bytes handed to the line at `start` have all arrived at the returned time.
    Clock::time_point carry(Clock::time_point start, std::size_t count)
    {
        m_freeAt = std::max(m_freeAt, start) + m_byteTime * static_cast<long>(count);
        return m_freeAt;
    }

private:
    std::chrono::nanoseconds m_byteTime;
    Clock::time_point m_freeAt{};
};

}  // namespace toolbox::devsim
