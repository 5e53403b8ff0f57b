// SPDX-License-Identifier: GPL-3.0-or-later
// `toolbox ports`: what COM1 to COM8 stand for here.
#pragma once

#include "cli/command_options.h"

namespace toolbox {

// COM1..COM8 as a window's chooser would open them now, one a line.
CommandOutcome listPorts(const ProgramContext& context);

}  // namespace toolbox
