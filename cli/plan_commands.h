// SPDX-License-Identifier: GPL-3.0-or-later
// The plan commands: the satellites' transponder tables and the LNB types,
// plans made from them for either tool, a plan of one tool turned into the
// other's, the plan a device image holds, and any plan printed as a table.
#pragma once

#include "cli/command_options.h"

namespace toolbox {

// Each reads its own options and gives the command ready to run.
CommandRun planSatellites(CommandOptions& options);
CommandRun planLnbs(CommandOptions& options);
CommandRun planFromSatellites(CommandOptions& options);
CommandRun planConvert(CommandOptions& options);
CommandRun planFromImage(CommandOptions& options);
CommandRun planShow(CommandOptions& options);

}  // namespace toolbox
