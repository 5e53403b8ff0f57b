// SPDX-License-Identifier: GPL-3.0-or-later
// main of the windows suite: the meter window, the finder window, the plan
// editor and its satellites dialog, headless, in one application.
#include <QApplication>

#include "window_suites.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Geometry in pixels as designed, whatever the screen says.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    int failures = 0;
    for (int (*run)(int, char**) : {runMeterWindowControlsTests, runMeterWindowPlanFileTests,
                                    runMeterWindowTransferTests, runMeterWindowSavingTests, runFinderWindowTests,
                                    runPlanEditorTests, runSatellitePlanTests})
        failures += run(argc, argv);
    return failures;
}
