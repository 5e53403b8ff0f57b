// SPDX-License-Identifier: GPL-3.0-or-later
// The sentence the windows and the command line show for a problem, made
// from its kind and its facts.
#pragma once

#include <string>
#include <vector>

#include "problem/problem.h"

namespace toolbox {

std::string problemMessage(const Problem& problem);

// Each problem's sentence, in order.
std::vector<std::string> problemLines(const std::vector<Problem>& problems);

}  // namespace toolbox
