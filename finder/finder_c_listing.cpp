// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_c_listing.h"

#include <algorithm>
#include <vector>

#include "plan/c_source_line.h"

namespace toolbox::finder {

Result<> writePlanCListing(const std::filesystem::path& path, const FinderPlan& plan)
{
    std::vector<StoredChannel> channels;
    for (const PlanEntry& entry : plan.entries()) {
        StoredChannel channel;
        channel.position = highFirst(entry, FinderField::Longitude);
        channel.hemisphere = entry[FinderField::Hemisphere];
        std::copy_n(entry.begin() + FinderField::Name, PlanNameLength, channel.name.begin());
        channel.frequency = highFirst(entry, FinderField::Frequency + 2);
        channel.polarisation = entry[FinderField::Polarisation];
        channel.symbolRate = highFirst(entry, FinderField::SymbolRate);
        channel.lo = highFirst(entry, FinderField::Lo);
        channels.push_back(channel);
    }
    return writeCSourceFile(path, channels);
}

}  // namespace toolbox::finder
