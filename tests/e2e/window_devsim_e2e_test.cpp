// SPDX-License-Identifier: GPL-3.0-or-later
// Both tools end to end: each window on the Qt serial line with its files beside
// the program, its download button clicked, and devsim on a real
// pseudo-terminal as the device, checked by the image it received.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "devsim_run.h"
#include "finder_fixtures.h"
#include "finder/window/finder_window.h"
#include "ui/qt_line_platform.h"
#include "meter/window/meter_window.h"
#include "sample_meter_plan.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

using namespace toolbox::meter;
using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// devsim on COM1, without line timing, for one transfer; the program's
// folder beside it.
class WindowThroughDevsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("program"));
        m_devsim.start({"--no-line-timing"});
    }

    std::filesystem::path programDir() const { return m_dir.filePath("program").toStdString(); }
    DataFolders folders() const { return {programDir(), programDir() / "user"}; }

    // devsim finished, received exactly `expected` and accepted every block.
    void expectReceived(const Bytes& expected)
    {
        ASSERT_TRUE(m_devsim.exited()) << m_devsim.output();
        const Bytes received = m_devsim.received();
        ASSERT_EQ(received.size(), expected.size());
        const auto differ = std::mismatch(received.begin(), received.end(), expected.begin());
        EXPECT_TRUE(differ.first == received.end()) << "first difference at offset " << (differ.first - received.begin());
        const std::string report = m_devsim.report();
        EXPECT_NE(report.find("blocks accepted: " + std::to_string(expected.size() / 128) + "\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find("frames NAKed: 0\n"), std::string::npos) << report;
    }

    QTemporaryDir m_dir;
    DevsimRun m_devsim{m_dir.path().toStdString()};
    // COM1 is devsim's end of the line.
    QtLinePlatform m_qt{{{1, m_devsim.linkPath().toStdString()}}};
    ScriptedDialogs m_dialogs;
};

TEST_F(WindowThroughDevsim, MeterReceivesTheLoadedPlanInTheFactoryImageWithItsOwnReply)
{
    writeFile(programDir() / "Tv3ovl.dll", sampleFactoryFile());
    const std::filesystem::path planFile = programDir() / "plan.txt";
    writeFile(planFile, Bytes(SamplePlanText.begin(), SamplePlanText.end()));
    m_dialogs.fileNames = {QString::fromStdString(planFile.string())};
    MeterWindow window(m_qt.platform(), m_dialogs, folders());
    auto* messageLine = window.findChild<QLineEdit*>("Txt_Name");

    window.findChild<QPushButton*>("Cmd_Import")->click();
    EXPECT_EQ(messageLine->text(), QString("3"));
    window.findChild<QPushButton*>("Cmd_Down")->click();
    // The transfer runs on the line's thread; the window stays responsive.
    ASSERT_TRUE(window.transferRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.transferRunning(); }, 60000));

    EXPECT_EQ(messageLine->text(), QString("Download Complete              "));
    const Bytes expected = sampleDownload(devsimReply());
    expectReceived(expected);
    EXPECT_TRUE(readFile(programDir() / "testtxt.bin") == expected);
}

TEST_F(WindowThroughDevsim, FinderReceivesTheImageFileWithThePlanAndItsOwnReply)
{
    // The entry of row2_only.xls (19.2, E, TEST, 11778, V, 27500, 9750) as a record.
    const Bytes record = {0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26};
    ASSERT_TRUE(QFile::copy(FINDER_FIXTURES_DIR "/row2_only.xls",
                            QString::fromStdString((programDir() / "Plan.xls").string())));
    Bytes deviceImage(64000);
    for (std::size_t o = 0; o < deviceImage.size(); ++o)
        deviceImage[o] = static_cast<std::uint8_t>(o % 251 + 1);  // never 0
    writeFile(programDir() / "qkovl.dat", deviceImage);
    FinderWindow window(m_qt.platform(), m_dialogs, folders(), BuiltReader);

    window.findChild<QPushButton*>("Command4")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.transferRunning(); }, 60000));

    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), QString(" End "));
    // The first 453 blocks of the file: the record at 1150, the rest of the
    // plan area and the byte after it zero, devsim's answer in the reply region.
    Bytes expected(deviceImage.begin(), deviceImage.begin() + 57984);
    std::copy(record.begin(), record.end(), expected.begin() + 1150);
    std::fill(expected.begin() + 1182, expected.begin() + 8384, 0);
    const Bytes reply = devsimReply();
    std::copy(reply.begin(), reply.end(), expected.begin() + 57344);
    expectReceived(expected);
}

// A workbook that crashes its reader ends only the reader: the window stays
// up, says why and sends nothing.
TEST_F(WindowThroughDevsim, FinderSendsNothingWhenTheWorkbookReaderCrashes)
{
    ASSERT_TRUE(QFile::copy(FINDER_FIXTURES_DIR "/row2_only.xls",
                            QString::fromStdString((programDir() / "Plan.xls").string())));
    writeFile(programDir() / "qkovl.dat", Bytes(64000, 1));
    const std::filesystem::path crashing = programDir() / "crashing-reader";
    const std::string script = "#!/bin/sh\nkill -SEGV $$\n";
    writeFile(crashing, Bytes(script.begin(), script.end()));
    std::filesystem::permissions(crashing, std::filesystem::perms::owner_all);
    FinderWindow window(m_qt.platform(), m_dialogs, folders(), WorkbookReader{crashing});
    window.show();

    window.findChild<QPushButton*>("Command4")->click();

    EXPECT_FALSE(window.transferRunning());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text().toStdString(),
              "Cannot import " + (programDir() / "Plan.xls").string() +
                  ": the workbook cannot be read (the reader stopped on signal 11, Segmentation fault)");
    EXPECT_TRUE(m_devsim.receivedNothing());
    EXPECT_EQ(m_devsim.report(), "") << "no transfer began";
    EXPECT_FALSE(std::filesystem::exists(programDir() / "Plan.bin"));
}

}  // namespace
