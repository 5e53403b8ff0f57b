// SPDX-License-Identifier: GPL-3.0-or-later
// What a step that may fail gives back: its value, or the problem that kept
// it from one. Result<> is a step that gives nothing but may fail.
#pragma once

#include <utility>
#include <variant>

#include "problem/problem.h"

namespace toolbox {

template <class T = std::monostate>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Problem problem) : m_state(std::move(problem)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Problem& problem() const { return std::get<1>(m_state); }

private:
    std::variant<T, Problem> m_state;
};

// The result of a step that gives nothing and went well.
inline Result<> done()
{
    return std::monostate{};
}

}  // namespace toolbox
