// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's commands: restore, download, check, export-c and save-bin, on
// the plain plan and link code the meter window uses.
#pragma once

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace toolbox {

CommandOutcome runMeterCommand(const CommandLine& line);

}  // namespace toolbox
