// Tv3ToolBox: the meter tool. Shows its main window and runs on its events.
#include <QApplication>
#include <filesystem>

#include "meter/meter_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The factory image file and the download dump live beside the program.
    const std::filesystem::path programDir(QCoreApplication::applicationDirPath().toStdU16String());
    toolbox::MeterWindow window(programDir);
    window.show();
    return app.exec();
}
