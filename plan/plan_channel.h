// SPDX-License-Identifier: GPL-3.0-or-later
// One channel of a plan as both tools' plan files hold it, before either
// tool's records: the meter's text plan line and the finder's workbook row
// carry the same values (the finder's has no 22K).
#pragma once

#include <string>

namespace toolbox {

struct PlanChannel {
    std::string longitude;  // degrees as written, "13.0"
    char hemisphere = 'E';  // 'E' or 'W'
    std::string name;       // single-byte text
    int frequency = 0;      // MHz
    char polarisation = 'H';
    bool tone = false;      // 22 kHz on
    int symbolRate = 0;     // kS/s
    int lo = 0;             // MHz

    bool operator==(const PlanChannel&) const = default;
};

}  // namespace toolbox
