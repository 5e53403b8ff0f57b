// Kp7ToolBox: the finder tool. Shows its main window and runs on its events.
#include <QApplication>
#include <filesystem>

#include "finder/finder_window.h"
#include "link/qt/qt_platform.h"
#include "ui/qt_user_dialogs.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // "Plan.xls", "Plan.bin" and "qkovl.dat" live beside the program.
    const std::filesystem::path programDir(QCoreApplication::applicationDirPath().toStdU16String());
    toolbox::QtPlatform platform;
    toolbox::QtUserDialogs dialogs;
    toolbox::FinderWindow window(platform.platform(), dialogs, programDir);
    window.show();
    return app.exec();
}
