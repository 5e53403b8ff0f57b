// SPDX-License-Identifier: GPL-3.0-or-later
// devsim's command line.
#pragma once

#include <string>
#include <vector>

#include "sim/device_model.h"

namespace toolbox::devsim {

struct DevsimOptions {
    std::string linkPath;    // symlink to the slave, made at start, removed at exit
    bool lineTiming = true;  // bytes take line time both ways
    std::string replyFile;   // 512 handshake bytes; empty: the default pattern
    std::string imageOut;    // written at each end byte
    std::string reportFile;  // written at the end of each transfer
    bool once = false;       // exit after the first transfer has ended
    DeviceFaults faults;
};

// Throws std::invalid_argument naming the offending argument.
DevsimOptions parseOptions(const std::vector<std::string>& arguments);

extern const char* const Usage;

}  // namespace toolbox::devsim
