// SPDX-License-Identifier: GPL-3.0-or-later
// A plan's channels printed by `toolbox plan show`: an aligned table under the
// plan editor's column titles with the count below it, or comma-separated
// values for scripts. A finder plan has no 22K: its column stays empty.
#pragma once

#include <span>
#include <string>

#include "plan/plan_channel.h"

namespace toolbox {

std::string planTable(std::span<const PlanChannel> channels, bool hasTone);
std::string planCsv(std::span<const PlanChannel> channels, bool hasTone);

}  // namespace toolbox
