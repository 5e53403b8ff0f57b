// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_channels.h"

#include "plan/decimal_text.h"

namespace toolbox::finder {

std::vector<PlanChannel> planChannelsOf(const FinderPlan& plan)
{
    std::vector<PlanChannel> channels;
    for (const PlanEntry& entry : plan.entries()) {
        PlanChannel channel;
        channel.longitude = tenthsText(highFirst(entry, FinderField::Longitude));
        channel.hemisphere = static_cast<char>(entry[FinderField::Hemisphere]);
        channel.name.assign(entry.begin() + FinderField::Name, entry.begin() + FinderField::Name + PlanNameLength);
        channel.name.erase(channel.name.find_last_not_of(' ') + 1);
        // After an import the frequency's two high bytes are 0.
        channel.frequency = static_cast<int>(highFirst(entry, FinderField::Frequency + 2));
        channel.polarisation = static_cast<char>(entry[FinderField::Polarisation]);
        channel.symbolRate = static_cast<int>(highFirst(entry, FinderField::SymbolRate));
        channel.lo = static_cast<int>(highFirst(entry, FinderField::Lo));
        channels.push_back(std::move(channel));
    }
    return channels;
}

}  // namespace toolbox::finder
