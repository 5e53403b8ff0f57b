// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the meter's problems: its plan file, the judgement of its
// plan and the files it writes or needs.
#pragma once

#include <string>
#include <vector>

#include "problem/problem.h"

namespace toolbox::meter {
struct PlanFinding;
}

namespace toolbox {

// The whole sentence, a plan finding with its row: "Row 12: LO 70000 is out
// of range 0..65535", "The plan has no channels".
std::string meterProblemMessage(const Problem& problem);

// What a plan finding says of its cell, without the row ("LO 70000 is out of
// range 0..65535"), as the editor's marks and the questions' list show it.
std::string meterFindingReason(const Problem& problem);

// The findings' sentences, one a finding.
std::vector<std::string> meterFindingLines(const std::vector<meter::PlanFinding>& findings);

}  // namespace toolbox
