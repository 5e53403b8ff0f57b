// SPDX-License-Identifier: GPL-3.0-or-later
// How a transfer ended, as the tests compare it: Completed, or the kind of
// its problem.
#pragma once

#include <optional>

#include "link/download_protocol.h"

namespace toolbox {

inline std::optional<ProblemKind> ending(const TransferReport& report)
{
    if (!report.problem)
        return std::nullopt;
    return report.problem->kind;
}

inline constexpr std::optional<ProblemKind> Completed = std::nullopt;

}  // namespace toolbox
