// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's commands: restore, download, check, export-c and save-bin, on
// the plain plan and link code the meter window uses.
#pragma once

#include "cli/command_options.h"

namespace toolbox {

// Each reads its own options and gives the command ready to run.
CommandRun meterRestore(CommandOptions& options);
CommandRun meterDownload(CommandOptions& options);
CommandRun meterCheck(CommandOptions& options);
CommandRun meterExportC(CommandOptions& options);
CommandRun meterSaveBin(CommandOptions& options);

}  // namespace toolbox
