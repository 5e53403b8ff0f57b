// SPDX-License-Identifier: GPL-3.0-or-later
// Tv3ToolBox: the meter tool. Shows its main window and runs on its events.
#include <QApplication>

#include "app/data_folders.h"
#include "app/inherited_signals.h"
#include "app/start_up_settings.h"
#include "app/tool_names.h"
#include "meter/window/meter_window.h"
#include "ui/guarded_work.h"
#include "ui/qt_line_platform.h"
#include "ui/qt_user_dialogs.h"

int main(int argc, char* argv[])
{
    toolbox::resetInheritedSignals();
    QApplication app(argc, argv);
    // Nothing may end the program unsaid, not even a failure while it starts.
    return toolbox::runGuardedMain(toolbox::meter::MeterWindow::Caption, [&] {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        toolbox::QtLinePlatform platform(toolbox::portOverrides(environment), toolbox::traceFile(environment));
        toolbox::QtUserDialogs dialogs;
        toolbox::meter::MeterWindow window(platform.platform(), dialogs,
                                           toolbox::dataFoldersOf(toolbox::MeterToolName));
        window.show();
        return app.exec();
    });
}
