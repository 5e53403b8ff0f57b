// SPDX-License-Identifier: GPL-3.0-or-later
// Work started by a click or by main(), kept from throwing into Qt's event
// loop or out of the program, where any exception ends the program unsaid.
#pragma once

#include <functional>
#include <string>

namespace toolbox {

// Runs `work`; an exception ends it with `report` receiving
// "Unexpected failure: <what the exception says>".
void runGuarded(const std::function<void()>& work, const std::function<void(const std::string&)>& report);

// main()'s work after the application object: what `work` returns, or 1
// when it fails, said on standard error and in a message box with the
// window's caption (no window is left to show it).
int runGuardedMain(const char* caption, const std::function<int()>& work);

}  // namespace toolbox
