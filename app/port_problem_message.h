// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the port's and the device's problems where no tool's
// words frame them: "\"COM9\" is not a port here: ...", "COM2 (/dev/ttyS1)
// is in use by another program", "Cannot open COM1 (/dev/ttyS0): Permission
// denied (add the user to the dialout group)", "Connection lost on COM1
// (/dev/ttyS0): the device hung up". TransferDisplay frames a transfer's end
// in the tool's words.
#pragma once

#include <string>

#include "problem/problem.h"

namespace toolbox {

std::string portProblemMessage(const Problem& problem);

}  // namespace toolbox
