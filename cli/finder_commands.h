// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's commands: download, check, export-text, export-c and save-bin,
// on the plain plan and link code the finder window uses.
#pragma once

#include "cli/command_options.h"

namespace toolbox {

// Each reads its own options and gives the command ready to run.
CommandRun finderDownload(CommandOptions& options);
CommandRun finderCheck(CommandOptions& options);
CommandRun finderExportText(CommandOptions& options);
CommandRun finderExportC(CommandOptions& options);
CommandRun finderSaveBin(CommandOptions& options);

}  // namespace toolbox
