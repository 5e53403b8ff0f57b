// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's commands: download, check, export-text, export-c and save-bin,
// on the plain plan and link code the finder window uses.
#pragma once

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace toolbox {

CommandOutcome runFinderCommand(const CommandLine& line);

}  // namespace toolbox
