// SPDX-License-Identifier: GPL-3.0-or-later
// The meter window tests' fixture and helpers, shared by the files that test
// the window by concern: its controls and port, its plan files, its transfers
// (Start and Restore) and its saving.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "meter/window/meter_window.h"
#include "meter/window/plan_editor.h"
#include "meter/window/plan_grid_model.h"
#include "ui/qt_user_dialogs.h"
#include "ui/send_anyway_question.h"
#include "ui/values_question_dialog.h"
#include "plan_judgement_cases.h"
#include "sample_meter_plan.h"
#include "device_image_samples.h"
#include "designed_controls.h"
#include "scripted_dialogs.h"
#include "sim/device_model.h"
#include "sim_line_platform.h"
#include "ui/qt_line_platform.h"
#include "temp_dir.h"
#include "ui/port_lamp.h"

using toolbox::Bytes;
using toolbox::meter::MeterWindow;
using toolbox::meter::PlanGrid;
using toolbox::PortLamp;
using toolbox::SimMicros;
using toolbox::testing::ScriptedDialogs;
using toolbox::testing::SamplePlanText;
using toolbox::testing::ExpectedFinding;
using toolbox::testing::JudgementCase;
using toolbox::testing::PlanRow;
using toolbox::testing::judgementCases;

// Bytes in failure messages, as hexadecimal pairs.

namespace QTest {
template <>
inline char* toString(const Bytes& bytes)
{
    return toString(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(' '));
}
}  // namespace QTest

namespace meter_window_testing {

// "Load File"'s dialog: text plans and device images.
const QString OpenPlanDialog =
    "open|Open plan|Data Files(*.txt)|*.txt|Device images (*.dll;*.bin;*.dat)|*.dll;*.bin;*.dat|";

// The device end of a pseudo-terminal; the window opens the other end as its
// serial port. The test keeps that end open too, so the master never sees a
// hang-up while the window's port is closed.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        termios raw{};
        tcgetattr(m_master, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ready() const { return m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    void write(const Bytes& bytes) const { QCOMPARE(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Waits up to waitMs for a first byte, then takes every byte waiting.
    Bytes read(int waitMs) const
    {
        Bytes bytes;
        pollfd request{m_master, POLLIN, 0};
        for (int wait = waitMs; poll(&request, 1, wait) > 0 && (request.revents & POLLIN); wait = 0) {
            std::uint8_t chunk[256];
            const ssize_t count = ::read(m_master, chunk, sizeof chunk);
            if (count <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + count);
        }
        return bytes;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

inline QColor lampColor(MeterWindow& window)
{
    return window.findChild<PortLamp*>("Shape1")->color();
}

inline QString messageLine(MeterWindow& window)
{
    return window.findChild<QLineEdit*>("Txt_Name")->text();
}

// The listed values of a question as "row|column|value|reason".
inline QStringList listedText(const QList<toolbox::QuestionedValue>& values)
{
    QStringList texts;
    for (const toolbox::QuestionedValue& value : values)
        texts << QString("%1|%2|%3|%4").arg(value.row).arg(value.column, value.value, value.reason);
    return texts;
}

inline QPushButton* button(MeterWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

inline QComboBox* portChooser(MeterWindow& window)
{
    return window.findChild<QComboBox*>("Combo1");
}

// A factory image file of the real size: header with version bytes, then
// the stored image.
inline void writeFactoryImageFile(const QString& dir, int size = 64128)
{
    QFile file(dir + "/Tv3ovl.dll");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, char(0x5A)));
}

// A plan of `channels` lines under the header line, channel k named "SAT k";
// line `row`, when given, is `line` instead.
inline QByteArray planText(int channels, int row = 0, const char* line = nullptr)
{
    QByteArray text = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
    for (int k = 1; k <= channels; ++k)
        text += (k == row ? QByteArray(line) : QString("%1,19.2,E,SAT %1,11494,H,OFF,27500,9750").arg(k).toLatin1()) +
                "\r\n";
    return text;
}

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Where two byte strings first differ; empty when they are equal.
inline QString difference(const Bytes& actual, const Bytes& expected)
{
    if (actual.size() != expected.size())
        return QString("%1 bytes instead of %2").arg(actual.size()).arg(expected.size());
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (at.first == actual.end())
        return QString();
    return QString("offset %1 holds %2 instead of %3")
        .arg(at.first - actual.begin())
        .arg(*at.first, 2, 16, QChar('0'))
        .arg(*at.second, 2, 16, QChar('0'));
}

}  // namespace meter_window_testing

using namespace meter_window_testing;

// What every meter window test starts from: the program's and the user's
// folders, a fresh simulated device and clock, scripted dialogs, and the
// window made on first use (on the simulated or the Qt platform).
class MeterWindowFixture {
protected:
    void setUp();
    void tearDown();

    // The window on the simulated platform, with a device that answers.
    MeterWindow& window();
    // The window on the Qt platform, port 1 being a pseudo-terminal.
    MeterWindow& qtWindow();
    PseudoTerminal& pty();
    // Runs `action` at the given virtual time, from inside the window's waits.
    void at(SimMicros when, std::function<void()> action) { m_sim->clock.schedule(when, std::move(action)); }
    void writeSampleFactoryFile(int size = toolbox::meter::FactoryImageFile::FileSize);
    // A plan file in its own directory, for the dialogs to answer with.
    QString writePlanFile(const char* name, const QByteArray& text);
    QString programFile(const char* name) const { return m_programDir->filePath(name); }
    // Beside the program, and a user data folder that the tests leave empty
    // unless they say otherwise.
    toolbox::DataFolders folders() const
    {
        return {m_programDir->path().toStdString(), m_programDir->filePath("user").toStdString()};
    }
    // The working directory for the test's exports; restored by tearDown().
    QString enterWorkingDirectory();

    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    QString m_startDirectory;
    // A fresh device and virtual clock for every test.
    std::unique_ptr<toolbox::DeviceModel> m_device;
    std::unique_ptr<toolbox::testing::SimLinePlatform> m_sim;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<toolbox::QtLinePlatform> m_qt;
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<MeterWindow> m_window;
};

#define REQUIRE_PTY()                                           \
    if (!pty().ready())                                         \
        QSKIP("no pseudo-terminal available on this machine")

