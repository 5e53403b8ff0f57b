// main of the windows suite: the meter window, the finder window and the plan
// editor, headless, in one application.
#include <QApplication>

#include "window_suites.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Geometry in pixels as designed, whatever the screen says.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    int failures = 0;
    for (int (*run)(int, char**) : {runMeterWindowTests, runFinderWindowTests, runPlanEditorTests})
        failures += run(argc, argv);
    return failures;
}
