// SPDX-License-Identifier: GPL-3.0-or-later
#include "inherited_signals.h"

#include <csignal>

namespace toolbox {

// Both dispositions are set unconditionally, whatever the starting process left them as.
void resetInheritedSignals()
{
    std::signal(SIGCHLD, SIG_DFL);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace toolbox
