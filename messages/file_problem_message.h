// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the problems with files read and written, and of the
// plans both tools share.
#pragma once

#include <string>

#include "problem/problem.h"

namespace toolbox {

// The whole sentence of a files' kind: "cannot write /x/Plan.txt: No space
// left on device; the earlier Plan.txt is kept".
std::string fileProblemText(const Problem& problem);

// Why a file read through the bounded door was refused, the caller naming the
// file: "no such file", "not a regular file", "3000000 bytes, more than the
// 1048576 a plan file can take", "Permission denied".
std::string inputFileReason(const Problem& problem);

// The sentence of a shared plans' kind.
std::string sharedPlanProblemText(const Problem& problem);

}  // namespace toolbox
