// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's imported plan as plan channels, for a meter plan made from
// it: values as the records hold them, names without their padding. The
// finder has no 22K: every channel's tone is off.
#pragma once

#include <vector>

#include "finder/finder_plan.h"
#include "plan/plan_channel.h"

namespace toolbox::finder {

std::vector<PlanChannel> planChannelsOf(const FinderPlan& plan);

}  // namespace toolbox::finder
