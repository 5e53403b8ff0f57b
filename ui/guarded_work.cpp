// SPDX-License-Identifier: GPL-3.0-or-later
#include "guarded_work.h"

#include <QMessageBox>
#include <exception>
#include <iostream>

namespace toolbox {

void runGuarded(const std::function<void()>& work, const std::function<void(const std::string&)>& report)
{
    // Both handlers stop the exception here, so the caller only learns of a failure through
    // `report`; an exception of any other type has no text to add.
    try {
        work();
    } catch (const std::exception& failure) {
        report(std::string("Unexpected failure: ") + failure.what());
    } catch (...) {
        report("Unexpected failure");
    }
}

int runGuardedMain(const char* caption, const std::function<int()>& work)
{
    // Stays 1 when `work` throws before it returns.
    int status = 1;
    runGuarded([&] { status = work(); },
               [caption](const std::string& message) {
                   // Standard error gets the message first, flushed before the modal box blocks
                   // the thread.
                   std::cerr << caption << ": " << message << '\n' << std::flush;
                   QMessageBox::critical(nullptr, caption, QString::fromStdString(message));
               });
    return status;
}

}  // namespace toolbox
