// SPDX-License-Identifier: GPL-3.0-or-later
// The plan commands: the satellites' transponder tables and the LNB types,
// plans made from them for either tool, a plan of one tool turned into the
// other's, the plan a device image holds, and any plan printed as a table.
#pragma once

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace toolbox {

CommandOutcome runPlanCommand(const CommandLine& line);

}  // namespace toolbox
