// SPDX-License-Identifier: GPL-3.0-or-later
#include "intermediate_frequency.h"

#include <cstdlib>

namespace toolbox {

std::optional<Problem> intermediateFrequencyQuestion(long long frequencyMhz, long long loMhz)
{
    // The sign is dropped, so an LO on either side counts: 11000 MHz with LO 9750 gives 1250,
    // accepted; with LO 10600 it gives 400, questioned.
    const long long intermediate = std::llabs(frequencyMhz - loMhz);
    if (intermediate >= MinIntermediateMhz && intermediate <= MaxIntermediateMhz)
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::IntermediateFrequencyOutside);
    problem.count = frequencyMhz;
    problem.limit = loMhz;
    return problem;
}

}  // namespace toolbox
