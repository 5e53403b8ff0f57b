// SPDX-License-Identifier: GPL-3.0-or-later
// A result as the user reads it: nothing when it went well, else the sentence
// of its problem.
#pragma once

#include <optional>
#include <string>

#include "app/problem_message.h"
#include "problem/result.h"

namespace toolbox {

template <class T>
std::optional<std::string> resultMessage(const Result<T>& result)
{
    if (result)
        return std::nullopt;
    return problemMessage(result.problem());
}

}  // namespace toolbox
