// Tv3ToolBox: the meter tool. Shows its main window and runs on its events.
#include <QApplication>
#include <filesystem>

#include "link/qt/qt_platform.h"
#include "meter/meter_window.h"
#include "ui/qt_user_dialogs.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The factory image file and the download dump live beside the program.
    const std::filesystem::path programDir(QCoreApplication::applicationDirPath().toStdU16String());
    toolbox::QtPlatform platform;
    toolbox::QtUserDialogs dialogs;
    toolbox::MeterWindow window(platform.platform(), dialogs, programDir);
    window.show();
    return app.exec();
}
