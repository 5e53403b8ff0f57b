// The finder tool end to end: its window on the Qt platform, "Plan.xls" and
// "qkovl.dat" beside the program, "Download" clicked, and devsim on a real
// pseudo-terminal as the finder, checked by the image it received.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "devsim/devsim_process.h"
#include "finder/finder_window.h"
#include "link/qt/qt_platform.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;
using toolbox::devsim::DevsimProcess;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int ExitTimeoutMs = 5000;

// The entry of row2_only.xls (19.2, E, TEST, 11778, V, 27500, 9750) as a record.
const Bytes ExampleRecord = {0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                             0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                             0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26};

TEST(FinderDownloadThroughDevsim, DeviceReceivesTheImageFileWithThePlanAndItsOwnReply)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    const QString programDir = dir.filePath("program");
    const QString imageOut = dir.filePath("received.bin");
    const QString reportPath = dir.filePath("report.txt");

    ASSERT_TRUE(QFile::copy(FINDER_FIXTURES_DIR "/row2_only.xls", programDir + "/Plan.xls"));
    Bytes deviceImage(64000);
    for (std::size_t o = 0; o < deviceImage.size(); ++o)
        deviceImage[o] = static_cast<std::uint8_t>(o % 251 + 1);  // never 0
    writeFile((programDir + "/qkovl.dat").toStdString(), deviceImage);

    const QString linkPath = dir.filePath("ttyDEVSIM");
    DevsimProcess devsim({"--no-line-timing", "--once", "--link", linkPath, "--image-out", imageOut, "--report",
                          reportPath});
    ::setenv("TOOLBOX_COM1", linkPath.toLocal8Bit().constData(), 1);

    QtPlatform qt;
    ScriptedDialogs dialogs;
    FinderWindow window(qt.platform(), dialogs, {programDir.toStdString(), programDir.toStdString() + "/user"});
    window.findChild<QPushButton*>("Command4")->click();

    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), QString(" End "));
    ASSERT_TRUE(devsim.waitForExit(ExitTimeoutMs)) << devsim.output().toStdString();

    // The first 453 blocks of the file: the record at 1150, the rest of the
    // plan area and the byte after it zero, and devsim's handshake answer,
    // (k * 7 + 3) & 0xFF, in the reply region.
    Bytes expected(deviceImage.begin(), deviceImage.begin() + 57984);
    std::copy(ExampleRecord.begin(), ExampleRecord.end(), expected.begin() + 1150);
    std::fill(expected.begin() + 1182, expected.begin() + 8384, 0);
    for (int k = 0; k < 512; ++k)
        expected[57344 + k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    const Bytes received = readFile(imageOut.toStdString());
    ASSERT_EQ(received.size(), 57984u);
    const auto differ = std::mismatch(received.begin(), received.end(), expected.begin());
    EXPECT_TRUE(differ.first == received.end()) << "first difference at offset " << (differ.first - received.begin());

    QFile report(reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << devsim.output().toStdString();
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("blocks accepted: 453\n")) << text.toStdString();
    ::unsetenv("TOOLBOX_COM1");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
