// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_c_listing.h"

#include "plan/c_source_line.h"

namespace toolbox::finder {

Result<> writePlanCListing(const std::filesystem::path& path, const FinderPlan& plan)
{
    // The channels go unchanged to the shared C-source writer, so the line format is
    // writeCSourceFile's.
    return writeCSourceFile(path, plan.channels);
}

}  // namespace toolbox::finder
