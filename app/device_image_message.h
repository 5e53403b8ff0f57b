// SPDX-License-Identifier: GPL-3.0-or-later
// The sentence the windows and the command line show for a device image that
// does not give a plan: "/x/Tv3ovl.dll, slot 1: byte 23 is 0x5A, a channel
// record has 0xFF there".
#pragma once

#include <string>

#include "plan/device_image.h"

namespace toolbox {

std::string deviceImageProblemText(const DeviceImageProblem& problem);

}  // namespace toolbox
