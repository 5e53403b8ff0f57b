// SPDX-License-Identifier: GPL-3.0-or-later
#include "intermediate_frequency.h"

#include <cmath>

#include "plan/decimal_text.h"

namespace toolbox {

std::optional<std::string> intermediateFrequencyQuestion(double frequencyMhz, double loMhz)
{
    const double intermediate = std::fabs(frequencyMhz - loMhz);
    if (intermediate >= MinIntermediateMhz && intermediate <= MaxIntermediateMhz)
        return std::nullopt;
    return decimalNumberText(frequencyMhz) + " with LO " + decimalNumberText(loMhz) +
           " gives an intermediate frequency of " + decimalNumberText(intermediate) + " MHz, outside " +
           std::to_string(MinIntermediateMhz) + ".." + std::to_string(MaxIntermediateMhz);
}

}  // namespace toolbox
