// SPDX-License-Identifier: GPL-3.0-or-later
// Two plan channels that both tools' plans hold: one per hemisphere,
// polarisation, 22K and LO, and a Latin-1 letter in a name.
#pragma once

#include <vector>

#include "plan/plan_channel.h"

namespace toolbox::testing {

inline const std::vector<PlanChannel> TwoChannels = {
    {"13.0", 'E', "Testsat 10719V", 10719, 'V', false, 27500, 9750},
    {"5.0", 'W', "Sky M\xe9xico 11778H", 11778, 'H', true, 27500, 10600},
};

}  // namespace toolbox::testing
