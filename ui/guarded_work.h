// Work started by a click or by main(), kept from throwing into Qt's event
// loop or out of the program, where any exception ends the program unsaid.
#pragma once

#include <functional>
#include <string>

namespace toolbox {

// Runs `work`; an exception ends it with `report` receiving
// "Unexpected failure: <what the exception says>".
void runGuarded(const std::function<void()>& work, const std::function<void(const std::string&)>& report);

// How main() reports a failure no window is left to show: on standard error
// and in a message box with the window's caption.
void showFailure(const char* caption, const std::string& message);

}  // namespace toolbox
