// SPDX-License-Identifier: GPL-3.0-or-later
// The intermediate frequency a satellite receiver's input takes: |frequency -
// LO| outside 950..2150 MHz means a typo or the LO of the other band, which an
// installer would question before the plan goes out.
#pragma once

#include <optional>

#include "problem/problem.h"

namespace toolbox {

constexpr int MinIntermediateMhz = 950;
constexpr int MaxIntermediateMhz = 2150;

// IntermediateFrequencyOutside when the pair of whole MHz is questionable;
// nothing when it is not.
std::optional<Problem> intermediateFrequencyQuestion(long long frequencyMhz, long long loMhz);

}  // namespace toolbox
