// SPDX-License-Identifier: GPL-3.0-or-later
// What a step that may fail says, as the windows and the command line say
// it: nothing when it went well.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "messages/problem_message.h"
#include "problem/result.h"

namespace toolbox {

inline std::optional<std::string> messageOf(const std::optional<Problem>& problem)
{
    if (!problem)
        return std::nullopt;
    return problemMessage(*problem);
}

template <class T>
std::optional<std::string> messageOf(const Result<T>& result)
{
    if (result)
        return std::nullopt;
    return problemMessage(result.problem());
}

inline std::vector<std::string> messagesOf(const std::vector<Problem>& problems)
{
    std::vector<std::string> messages;
    for (const Problem& problem : problems)
        messages.push_back(problemMessage(problem));
    return messages;
}

}  // namespace toolbox
