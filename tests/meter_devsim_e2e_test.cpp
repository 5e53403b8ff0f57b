// The meter tool end to end: its window on the Qt platform, the factory image
// file beside the program, a text plan file chosen in "Load File", "Start"
// clicked, and devsim on a real pseudo-terminal as the meter, checked by the
// image it received.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "devsim/devsim_process.h"
#include "link/qt/qt_platform.h"
#include "meter/meter_window.h"
#include "sample_meter_plan.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;
using toolbox::devsim::DevsimProcess;

namespace {

// Milliseconds the test waits for devsim to exit after the window reports the download complete;
// if it times out, the assertion prints devsim's output.
constexpr int ExitTimeoutMs = 5000;

TEST(MeterDownloadThroughDevsim, DeviceReceivesTheLoadedPlanInTheFactoryImageWithItsOwnReply)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path programDir = dir.path().toStdString();
    // The factory image goes into the folder that MeterWindow is given below as its program
    // folder, so the window finds it there.
    writeFile(programDir / "Tv3ovl.dll", sampleFactoryFile());
    const std::filesystem::path planFile = programDir / "plan.txt";
    writeFile(planFile, Bytes(SamplePlanText.begin(), SamplePlanText.end()));

    const QString linkPath = dir.filePath("ttyDEVSIM");
    const QString imageOut = dir.filePath("received.bin");
    const QString reportPath = dir.filePath("report.txt");
    // devsim is started, and its link path is put in TOOLBOX_COM1, before the window is built, so
    // the window's port is devsim's pseudo-terminal when it opens.
    DevsimProcess devsim({"--no-line-timing", "--once", "--link", linkPath, "--image-out", imageOut, "--report",
                          reportPath});
    ::setenv("TOOLBOX_COM1", linkPath.toLocal8Bit().constData(), 1);

    QtPlatform qt;
    ScriptedDialogs dialogs;
    // ScriptedDialogs answers the window's file dialog with the plan file, so no real dialog waits
    // for a user.
    dialogs.fileNames = {QString::fromStdString(planFile.string())};
    MeterWindow window(qt.platform(), dialogs, {programDir, programDir / "user"});
    auto* messageLine = window.findChild<QLineEdit*>("Txt_Name");

    window.findChild<QPushButton*>("Cmd_Import")->click();
    EXPECT_EQ(messageLine->text(), QString("3"));
    // The message line is checked as soon as click returns, and devsim is waited on only after
    // that, so the whole download has finished inside this click.
    window.findChild<QPushButton*>("Cmd_Down")->click();

    EXPECT_EQ(messageLine->text(), QString("Download Complete              "));
    // If devsim does not exit in time, streaming devsim.output() into the failure shows what it
    // logged.
    ASSERT_TRUE(devsim.waitForExit(ExitTimeoutMs)) << devsim.output().toStdString();

    // devsim answers the handshake with (k * 7 + 3) & 0xFF.
    Bytes reply(512);
    // This rebuilds the 512-byte handshake reply devsim sends. For example, k = 40 gives 283 &
    // 0xFF = 27. sampleDownload then gives the image expected with this reply in it.
    for (int k = 0; k < 512; ++k)
        reply[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    const Bytes expected = sampleDownload(reply);
    const Bytes received = readFile(imageOut.toStdString());
    // The size is checked first, so a wrong-length image fails here rather than in the byte walk.
    // 61312 is 479 blocks of 128 bytes, which matches the block count in the report.
    ASSERT_EQ(received.size(), 61312u);
    // Only the offset of the first differing byte is reported, not both 61312-byte images.
    const auto differ = std::mismatch(received.begin(), received.end(), expected.begin());
    EXPECT_TRUE(differ.first == received.end()) << "first difference at offset " << (differ.first - received.begin());
    // The window's own copy, testtxt.bin in the program folder, must hold the same bytes that
    // devsim received.
    EXPECT_TRUE(readFile(programDir / "testtxt.bin") == expected);

    QFile report(reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << devsim.output().toStdString();
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("blocks accepted: 479\n")) << text.toStdString();
    // With zero NAKed frames, each of the 479 blocks was accepted without a rejected frame.
    EXPECT_TRUE(text.contains("frames NAKed: 0\n")) << text.toStdString();
    ::unsetenv("TOOLBOX_COM1");
}

}  // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before any widget is built, so it is made before gtest parses
    // its flags and runs the tests.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
