// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_channels.h"

#include "plan/decimal_text.h"

namespace toolbox::finder {

// One plan channel per stored channel, in the plan's order.
std::vector<PlanChannel> planChannelsOf(const FinderPlan& plan)
{
    std::vector<PlanChannel> channels;
    for (const StoredChannel& stored : plan.channels) {
        PlanChannel channel;
        channel.longitude = tenthsText(stored.position);
        channel.hemisphere = static_cast<char>(stored.hemisphere);
        channel.name.assign(stored.name.begin(), stored.name.end());
        // Trailing spaces are cut; an all-space name makes find_last_not_of return npos, and npos
        // + 1 wraps to 0, leaving an empty name.
        channel.name.erase(channel.name.find_last_not_of(' ') + 1);
        channel.frequency = static_cast<int>(stored.frequency);
        channel.polarisation = static_cast<char>(stored.polarisation);
        channel.symbolRate = static_cast<int>(stored.symbolRate);
        channel.lo = static_cast<int>(stored.lo);
        channels.push_back(std::move(channel));
    }
    return channels;
}

}  // namespace toolbox::finder
