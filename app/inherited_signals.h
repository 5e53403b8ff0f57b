// SPDX-License-Identifier: GPL-3.0-or-later
// Signal dispositions a program inherits from whoever starts it, set back at
// start-up. An ignored SIGCHLD makes the kernel reap the workbook reader
// unasked, so its crash could not be told from success; a limit on file
// sizes would kill a tool part-way through a write on SIGXFSZ, where
// ignoring it makes the write fail with a message and keeps the earlier file.
#pragma once

namespace toolbox {

void resetInheritedSignals();

}  // namespace toolbox
