// SPDX-License-Identifier: GPL-3.0-or-later
// Writing expected bytes in tests: text as its bytes, and pieces joined with +.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolbox::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace toolbox::testing
