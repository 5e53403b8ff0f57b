// SPDX-License-Identifier: GPL-3.0-or-later
// The intermediate frequency a satellite receiver's input takes: |frequency -
// LO| outside 950..2150 MHz means a typo or the LO of the other band, which an
// installer would question before the plan goes out.
#pragma once

#include <optional>
#include <string>

namespace toolbox {

constexpr int MinIntermediateMhz = 950;
constexpr int MaxIntermediateMhz = 2150;

// "11494 with LO 10600 gives an intermediate frequency of 894 MHz, outside
// 950..2150" when the pair is questionable; nothing when it is not.
std::optional<std::string> intermediateFrequencyQuestion(double frequencyMhz, double loMhz);

}  // namespace toolbox
