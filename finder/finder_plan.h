// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan: its channels as typed values, in order. Only the record
// and image writers (plan_records.h) turn it into bytes.
#pragma once

#include <vector>

#include "plan/stored_channel.h"

namespace toolbox::finder {

// The entries the finder's image holds whole; a longer plan would lose the
// rest on the way.
constexpr int FinderEntries = 226;

struct FinderPlan {
    std::vector<StoredChannel> channels;  // an import or image gives at most FinderEntries
};

}  // namespace toolbox::finder
