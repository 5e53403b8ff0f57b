// SPDX-License-Identifier: GPL-3.0-or-later
// The meter tool's main window: its controls as designed, the version readout,
// the port session, the plan buttons ("Load File", "New File", "Start", "Save
// as", "Save bin") with what they put on the line and into files, and closing
// the window in the middle of a transfer, on the simulated platform; and one
// round through a real pseudo-terminal on the Qt platform.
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
#include "window_suites.h"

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
// Tests the meter tool's main window, mostly on a simulated serial line whose device model and
// virtual clock are rebuilt by init() for each test function. window() builds the window lazily on
// that platform, so a test prepares the factory file, device and queued dialog answers before the
// window reads them at start-up. at() schedules an action on the virtual clock, and it runs from
// inside the window's own waits; that lets a test click buttons or close the window in the middle
// of a transfer. ScriptedDialogs answers file dialogs and questions from queues and records each
// one asked as a line of text. qtWindow() and PseudoTerminal take one path through the real Qt
// line instead. cleanup() tears everything down in dependency order, and the QTest::toString
// specialisation makes failed QCOMPARE calls on Bytes print hex.
template <>
char* toString(const Bytes& bytes)
{
    // toHex(' ') renders the bytes 0x12 0x05 as "12 05"; QTest frees the returned buffer after
    // printing it.
    return toString(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(' '));
}
}  // namespace QTest

namespace {

// "Load File"'s dialog: text plans and device images.
const QString OpenPlanDialog =
    "open|Open plan|Data Files(*.txt)|*.txt|Device images (*.dll;*.bin;*.dat)|*.dll;*.bin;*.dat|";

// The device end of a pseudo-terminal; the window opens the other end as its
// serial port. The test keeps that end open too, so the master never sees a
// hang-up while the window's port is closed.
class PseudoTerminal {
public:
    // Any failure while opening, granting or unlocking the master leaves m_slave at -1, so ready()
    // is false and REQUIRE_PTY skips the test.
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        termios raw{};
        tcgetattr(m_master, &raw);
        // Raw mode turns off echo and line editing, so bytes the window writes reach read()
        // unchanged and nothing is echoed back to it.
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
        // This extra slave descriptor keeps the terminal held while the window has its port
        // closed.
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    // Both descriptors are owned here; the slave is closed before the master.
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would close the same descriptors twice, so copying is deleted.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The slave is opened only after the master steps succeeded, so its descriptor alone tells
    // whether the pair works.
    bool ready() const { return m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    // QCOMPARE returns from this void function and fails the test when fewer bytes than given were
    // written.
    void write(const Bytes& bytes) const { QCOMPARE(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Waits up to waitMs for a first byte, then takes every byte waiting.
    Bytes read(int waitMs) const
    {
        Bytes bytes;
        pollfd request{m_master, POLLIN, 0};
        // Only the first poll waits the full waitMs; later rounds poll with 0 and stop at the
        // first empty one. So read(200) on a silent line returns nothing after 200 ms, and a burst
        // is taken whole without further waiting.
        for (int wait = waitMs; poll(&request, 1, wait) > 0 && (request.revents & POLLIN); wait = 0) {
            std::uint8_t chunk[256];
            const ssize_t count = ::read(m_master, chunk, sizeof chunk);
            // An error or end of file ends the read with what was gathered so far.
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

// The lamp is red (255, 0, 0) while the port is closed and cyan (0, 255, 255) while it is open;
// the tests compare against these colours.
QColor lampColor(MeterWindow& window)
{
    return window.findChild<PortLamp*>("Shape1")->color();
}

// Txt_Name is the window's message line; it shows counts, refusals and results.
QString messageLine(MeterWindow& window)
{
    return window.findChild<QLineEdit*>("Txt_Name")->text();
}

// The listed values of a question as "row|column|value|reason".
QStringList listedText(const QList<toolbox::QuestionedValue>& values)
{
    QStringList texts;
    for (const toolbox::QuestionedValue& value : values)
        texts << QString("%1|%2|%3|%4").arg(value.row).arg(value.column, value.value, value.reason);
    return texts;
}

QPushButton* button(MeterWindow& window, const char* name)
{
    // findChild yields null for a name the window lacks, and callers use the result directly.
    return window.findChild<QPushButton*>(name);
}

QComboBox* portChooser(MeterWindow& window)
{
    return window.findChild<QComboBox*>("Combo1");
}

// A factory image file of the real size: header with version bytes, then
// the stored image.
void writeFactoryImageFile(const QString& dir, int size = 64128)
{
    QFile file(dir + "/Tv3ovl.dll");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, char(0x5A)));
}

// A plan of `channels` lines under the header line, channel k named "SAT k";
// line `row`, when given, is `line` instead.
QByteArray planText(int channels, int row = 0, const char* line = nullptr)
{
    // Lines end with CR LF; row 0 leaves every line generated, since k starts at 1, and
    // planText(0) is the header alone.
    QByteArray text = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
    for (int k = 1; k <= channels; ++k)
        text += (k == row ? QByteArray(line) : QString("%1,19.2,E,SAT %1,11494,H,OFF,27500,9750").arg(k).toLatin1()) +
                "\r\n";
    return text;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    // A missing file yields "<no file>", so the comparison fails with a readable value instead of
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Where two byte strings first differ; empty when they are equal.
QString difference(const Bytes& actual, const Bytes& expected)
{
    // Sizes are compared first, because the three-iterator mismatch reads expected as far as
    // actual; with 3 and 5 bytes the result is "3 bytes instead of 5".
    if (actual.size() != expected.size())
        return QString("%1 bytes instead of %2").arg(actual.size()).arg(expected.size());
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (at.first == actual.end())
        return QString();
    // Bytes print as two lower-case hex digits, so 0x0A shows as "0a".
    return QString("offset %1 holds %2 instead of %3")
        .arg(at.first - actual.begin())
        .arg(*at.first, 2, 16, QChar('0'))
        .arg(*at.second, 2, 16, QChar('0'));
}

}  // namespace

// A single QObject holds all tests and their shared state; QTest runs init() and cleanup() around
// every private slot, data rows included.
class MeterWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void windowStartsAsDesigned();
    void tabKeyFollowsDesignedOrder();

    void versionReadout_data();
    void versionReadout();
    void factoryFileInTheUserDataFolderServes();
    void factoryFileNowhereIsReportedWithBothPlaces();

    void openAndCloseShowThePortOnTheLamp();
    void portThatCannotBeOpenedIsReported();
    void chooserShowsTheMachinesPortsAsTheyAreNow();
    void transfersRefuseAChooserTextThatNamesNoPort();
    void messageLineGrowsForALongMessageAndShrinksBack();
    void portButtonsAreIgnoredWhileRestoreRuns();
    void closingDuringRestoreEndsItAtOnce();
    void restoreRefusesAShortFactoryFile();

    // The plan buttons.
    void loadFileShowsTheChannelCountAndTheEditor();
    void cancelledLoadFileChangesNothing();
    void loadFileReadsTheFactoryFilesPlan();
    void loadFileRefusesAnImageWithoutAMeterPlan_data();
    void loadFileRefusesAnImageWithoutAMeterPlan();
    void newFileShowsTheSameRowsAgain();
    void startDownloadsThePlan_data();
    void startDownloadsThePlan();
    void startRefusesAndSendsNothing_data();
    void startRefusesAndSendsNothing();
    void refusedStartKeepsTheEditorOpenAtTheCell();
    void startAsksOnceAboutValuesThatLookWrong_data();
    void startAsksOnceAboutValuesThatLookWrong();
    void startAndTheEditorJudgeAsTheTableSays();
    void questionOfALongPlanFitsTheScreenWithNoTheDefault();
    void clickOnAListedValueSelectsItsCell();
    void startSendsATypedPlanWithoutAskingForAFile();
    void loadFileOverUnsavedEditsAsksFirst();
    void buttonsAreDisabledAndTheBarCountsBlocksDuringATransfer();
    void saveCSourceAndImageFileWriteIntoTheWorkingDirectory();
    void saveFailuresShowOnTheMessageLine_data();
    void saveFailuresShowOnTheMessageLine();
    void startRefusesADumpThatCannotBeWritten();
    void closingDuringStartSendsNothingMore();

    // The Qt serial line, through a real pseudo-terminal.
    void qtPortOpensAndClosesOnItsOwnThread();
    void chooserTextsOutsideCom1To8AreRefused_data();
    void chooserTextsOutsideCom1To8AreRefused();
    void typedDevicePathOpensThatDevice();

private:
    // The window on the simulated platform, with a device that answers.
    MeterWindow& window();
    // The window on the Qt platform, port 1 being a pseudo-terminal.
    MeterWindow& qtWindow();
    PseudoTerminal& pty();
    // Runs `action` at the given virtual time, from inside the window's waits.
    void at(SimMicros when, std::function<void()> action) { m_sim->clock.schedule(when, std::move(action)); }
    // The sample is cut or zero-padded to size, so 64127 gives a file one byte short.
    void writeSampleFactoryFile(int size = toolbox::meter::FactoryImageFile::FileSize);
    // A plan file in its own directory, for the dialogs to answer with.
    QString writePlanFile(const char* name, const QByteArray& text);
    QString programFile(const char* name) const { return m_programDir->filePath(name); }
    // Beside the program, and a user data folder that the tests leave empty
    // unless they say otherwise.
    toolbox::DataFolders folders() const
    {
        // The user folder is the program folder's "user" subdirectory; it exists only when a test
        // creates it, as the user-folder test does.
        return {m_programDir->path().toStdString(), m_programDir->filePath("user").toStdString()};
    }
    // The working directory for the test's exports; restored by cleanup().
    QString enterWorkingDirectory();

    // Program folder: holds Tv3ovl.dll, and the window writes its testtxt.bin dump here.
    std::unique_ptr<QTemporaryDir> m_programDir;
    // Data folder: plan files for the dialogs, the working directory for exports, and files a test
    // moves out of the program folder.
    std::unique_ptr<QTemporaryDir> m_dataDir;
    // Restored in cleanup() so a test's working directory does not leak into the next one or block
    // removal of the data folder.
    QString m_startDirectory;
    // A fresh device and virtual clock for every test.
    std::unique_ptr<toolbox::DeviceModel> m_device;
    // Holds a raw pointer to m_device, so it must be destroyed before the device.
    std::unique_ptr<toolbox::testing::SimLinePlatform> m_sim;
    // Held by value and passed to the window; reassigning it resets the queues and the record of
    // questions.
    ScriptedDialogs m_dialogs;
    // Built only by qtWindow(), with port 1 mapped to the pseudo-terminal.
    std::unique_ptr<toolbox::QtLinePlatform> m_qt;
    std::unique_ptr<PseudoTerminal> m_pty;
    // Declared last, so when the test object itself is destroyed the window goes before the
    // platforms and dialogs it uses.
    std::unique_ptr<MeterWindow> m_window;
};

void MeterWindowTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid());
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    m_startDirectory = QDir::currentPath();
    // A fresh script empties the queued file names, answers and value clicks left by the previous
    // test function.
    m_dialogs = ScriptedDialogs();
    m_device = std::make_unique<toolbox::DeviceModel>();
    // Each test gets a new device and clock, so counters such as blocksAccepted and
    // transfersStarted start at zero.
    m_sim = std::make_unique<toolbox::testing::SimLinePlatform>(m_device.get());
    // The meter's file is beside the program unless a test says otherwise.
    writeSampleFactoryFile();
}

void MeterWindowTest::cleanup()
{
    // The window goes first because it uses the platform, the dialogs and the folders; the Qt line
    // then closes its port before the pseudo-terminal under it.
    m_window.reset();
    m_qt.reset();
    m_pty.reset();
    // The previous directory is restored before the temporary folders are removed, since the
    // working directory may lie inside m_dataDir.
    QDir::setCurrent(m_startDirectory);
    m_programDir.reset();
    m_dataDir.reset();
    // The simulated line goes before the device it points to.
    m_sim.reset();
    m_device.reset();
}

MeterWindow& MeterWindowTest::window()
{
    // Built once per test; later calls return the same window, so the factory file and queued
    // answers must be in place before the first call.
    if (!m_window)
        m_window = std::make_unique<MeterWindow>(m_sim->platform(), m_dialogs, folders());
    return *m_window;
}

MeterWindow& MeterWindowTest::qtWindow()
{
    if (!m_window) {
        toolbox::PortOverrides overrides;
        // Port 1 is overridden only when pty() already ran and succeeded, which is why Qt tests
        // put REQUIRE_PTY() before qtWindow().
        if (m_pty && m_pty->ready())
            overrides[1] = m_pty->slavePath().toStdString();
        m_qt = std::make_unique<toolbox::QtLinePlatform>(overrides);
        m_window = std::make_unique<MeterWindow>(m_qt->platform(), m_dialogs, folders());
    }
    return *m_window;
}

void MeterWindowTest::writeSampleFactoryFile(int size)
{
    toolbox::Bytes file = toolbox::testing::sampleFactoryFile();
    // Resizing keeps the sample's leading bytes and pads with zeros beyond its length.
    file.resize(size);
    toolbox::testing::writeFile(programFile("Tv3ovl.dll").toStdString(), file);
}

QString MeterWindowTest::writePlanFile(const char* name, const QByteArray& text)
{
    const QString path = m_dataDir->filePath(name);
    QFile file(path);
    // Failure only warns; the path is still returned so the test fails on what the window then
    // does.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qWarning("cannot write the plan file %s", qPrintable(path));
    return path;
}

QString MeterWindowTest::enterWorkingDirectory()
{
    const QString directory = m_dataDir->filePath("work");
    // mkpath also succeeds when "work" already exists, as it does when a test calls this twice.
    QDir().mkpath(directory);
    QDir::setCurrent(directory);
    // The path as the process now reports it is returned, which is the form the window's "Wrote
    // ..." messages use.
    return QDir::currentPath();
}

// A pseudo-terminal that stands for port 1.
PseudoTerminal& MeterWindowTest::pty()
{
    // Created on first use and kept until cleanup(), so qtWindow() and the test talk to the same
    // pair.
    if (!m_pty)
        m_pty = std::make_unique<PseudoTerminal>();
    return *m_pty;
}

// Calling pty() creates the pseudo-terminal; when that fails the test is skipped rather than
// failed.
#define REQUIRE_PTY()                                           \
    if (!pty().ready())                                         \
        QSKIP("no pseudo-terminal available on this machine")

void MeterWindowTest::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");

    // Pixels: the designed twips divided by 15 (the Start button's 380 twips
    // high come to 25 pixels).
    QTest::newRow("Command3") << "QPushButton" << "Save bin" << "ToolBox" << QRect(296, 152, 65, 33);
    QTest::newRow("Command2") << "QPushButton" << "Save as" << "ToolBox" << QRect(296, 96, 65, 33);
    QTest::newRow("Frame2") << "QGroupBox" << "Restore factory state >>" << "ToolBox" << QRect(8, 136, 241, 49);
    QTest::newRow("Command1") << "QPushButton" << "Restore" << "Frame2" << QRect(144, 16, 73, 25);
    QTest::newRow("Frame") << "QGroupBox" << "Download channel plan to meter >>" << "ToolBox" << QRect(8, 72, 241, 63);
    QTest::newRow("Cmd_Import") << "QPushButton" << "Load File" << "Frame" << QRect(80, 24, 67, 25);
    QTest::newRow("cmd_Newplan") << "QPushButton" << "New File" << "Frame" << QRect(8, 24, 69, 25);
    QTest::newRow("Cmd_Down") << "QPushButton" << "Start" << "Frame" << QRect(152, 24, 69, 25);
    QTest::newRow("Frame1") << "QGroupBox" << "Select Com Port" << "ToolBox" << QRect(8, 8, 241, 57);
    QTest::newRow("Cmd_Close") << "QPushButton" << "Close" << "Frame1" << QRect(168, 16, 49, 25);
    QTest::newRow("Cmd_Open") << "QPushButton" << "Open" << "Frame1" << QRect(104, 16, 49, 25);
    QTest::newRow("Combo1") << "QComboBox" << "COM1" << "Frame1" << QRect(32, 16, 65, 23);
    QTest::newRow("Shape1") << "toolbox::PortLamp" << "" << "Frame1" << QRect(8, 16, 17, 17);
    QTest::newRow("Txt_Name") << "QLineEdit" << "" << "ToolBox" << QRect(8, 192, 241, 25);
    // The status bar spans the full 257-pixel client width at the window's bottom.
    QTest::newRow("StatusBar1") << "QStatusBar" << "" << "ToolBox" << QRect(0, 248, 257, 27);
    QTest::newRow("ProgressBar1") << "QProgressBar" << "" << "ToolBox" << QRect(8, 224, 241, 17);
}

void MeterWindowTest::controlsAsDesigned()
{
    toolbox::testing::verifyDesignedControl(window());
}

void MeterWindowTest::windowStartsAsDesigned()
{
    MeterWindow& w = window();
    // 3855 by 4125 twips.
    toolbox::testing::verifyFixedWindow(w, "Satellite Meter V2.0", QSize(257, 275));

    QComboBox* chooser = portChooser(w);
    QVERIFY(chooser->isEditable());
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    // The chooser is editable, so a device path can be typed; the list itself holds exactly COM1
    // to COM8 in order.
    QCOMPARE(items, QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));

    // A new window shows the port as closed and has not opened the simulated line.
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
    QVERIFY(!m_sim->line.isOpen());
    auto* progress = w.findChild<QProgressBar*>("ProgressBar1");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    // No plan has been loaded, so the window's image is still all zeros.
    QVERIFY(std::all_of(w.image().begin(), w.image().end(), [](std::uint8_t b) { return b == 0; }));
}

void MeterWindowTest::tabKeyFollowsDesignedOrder()
{
    MeterWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* messageLine = w.findChild<QLineEdit*>("Txt_Name");
    // Starting from the message line, ten Tab presses must go round the cycle and end back on it.
    messageLine->setFocus();
    QSignalSpy saveAsClicks(button(w, "Command2"), &QPushButton::clicked);

    QStringList reached;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        reached << focused->objectName();
        // "Save as" stands outside the client area, yet the keyboard works it.
        if (focused->objectName() == "Command2")
            QTest::keyClick(focused, Qt::Key_Space);
    }
    QCOMPARE(reached, QStringList({"Combo1", "Cmd_Open", "Cmd_Close", "Cmd_Down", "cmd_Newplan", "Cmd_Import",
                                   "Command1", "Command2", "Command3", "Txt_Name"}));
    // The single Space on Command2 must click it once, though the button lies outside the visible
    // area.
    QCOMPARE(saveAsClicks.count(), 1);
    for (const char* name : {"Command2", "Command3"})
        QVERIFY(button(w, name)->geometry().left() >= w.width());
}

void MeterWindowTest::versionReadout_data()
{
    QTest::addColumn<QByteArray>("versionBytes");
    // The six version bytes start at offset 33, so 33 + 6 = 39 is the shortest file that still
    // yields the readout, and 38 is refused.
    QTest::addColumn<int>("fileSize");  // -1: no file
    QTest::addColumn<QString>("readout");

    // Each byte prints as two upper-case hex digits after "Ver:", leading zeros kept: 0x05 shows
    // as 05.
    QTest::newRow("mixed") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 64128 << "Ver:12050A00FF01";
    QTest::newRow("halves") << QByteArray("\x0F\xF0\x0F\xF0\x0F\xF0", 6) << 64128 << "Ver:0FF00FF00FF0";
    QTest::newRow("zeros") << QByteArray(6, 0) << 64128 << "Ver:000000000000";
    QTest::newRow("39 bytes are enough") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 39 << "Ver:12050A00FF01";
    QTest::newRow("38 bytes") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 38 << "Ver: Tv3ovl.dll too short";
    QTest::newRow("missing") << QByteArray() << -1 << "Ver: Tv3ovl.dll missing";
}

void MeterWindowTest::versionReadout()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(int, fileSize);
    QFETCH(QString, readout);

    // init()'s sample file is removed, so only this row's file, or none, is there when the window
    // reads it.
    QFile::remove(programFile("Tv3ovl.dll"));
    if (fileSize >= 0) {
        // Bytes around the version differ from it, so a shifted read shows.
        QByteArray contents(fileSize, char(0xEE));
        // The copy stops at the file's end: for 38 bytes only five version bytes fit after offset
        // 33, and the readout reports the file too short.
        contents.replace(33, std::min<int>(6, fileSize - 33), versionBytes.left(fileSize - 33));
        QFile file(m_programDir->filePath("Tv3ovl.dll"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // The readout is the Panel1 label inside the status bar, filled when the window is built.
    auto* panel = window().findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>("Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->text(), readout);
}

void MeterWindowTest::factoryFileInTheUserDataFolderServes()
{
    // With the program folder's copy gone, the window can find the factory file only in the user
    // folder.
    QFile::remove(programFile("Tv3ovl.dll"));
    QVERIFY(QDir().mkpath(programFile("user")));
    QByteArray contents(64128, char(0x5A));
    contents.replace(33, 6, QByteArray("\x12\x05\x0A\x00\xFF\x01", 6));
    QFile file(programFile("user/Tv3ovl.dll"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    MeterWindow& w = window();
    QCOMPARE(w.findChild<QLabel*>("Panel1")->text(), QString("Ver:12050A00FF01"));

    button(w, "Command1")->click();

    // Restore reads the user folder's file: the device accepts the same 453 blocks as after the
    // copy below, and its image begins with the file's 0x5A.
    QCOMPARE(m_device->blocksAccepted(), 453);
    QCOMPARE(m_device->image().front(), std::uint8_t(0x5A));  // stored 5A is image 5A
}

// At start-up the window says where to put the file and offers to copy one
// there; a file too short is refused and nothing is written.
void MeterWindowTest::factoryFileNowhereIsReportedWithBothPlaces()
{
    const toolbox::Bytes sample = toolbox::testing::readFile(programFile("Tv3ovl.dll").toStdString());
    // The sample is moved, not copied, so it is in neither place the window looks, yet it is still
    // at hand as the file to copy in.
    QFile::rename(programFile("Tv3ovl.dll"), m_dataDir->filePath("Tv3ovl.dll"));
    // 64127 zero bytes: one byte short of the size the copy accepts.
    toolbox::testing::writeFile(m_dataDir->filePath("short.dll").toStdString(), toolbox::Bytes(64127, 0));
    MeterWindow& w = window();
    // At start-up the message line names the user folder as the place to copy the file to.
    QCOMPARE(messageLine(w), "Tv3ovl.dll is missing: copy it to " + programFile("user") + "/ (or beside the program)");
    QPushButton* copy = button(w, "CopyFactoryFile");
    QVERIFY(!copy->isHidden());

    button(w, "Command1")->click();

    // Restore without the file names both searched folders and sends nothing.
    QCOMPARE(messageLine(w), "Tv3ovl.dll missing: it is neither in " + m_programDir->path() + " nor in " +
                                 programFile("user"));
    QVERIFY(m_sim->line.sent().empty());

    m_dialogs.fileNames = {m_dataDir->filePath("short.dll"), m_dataDir->filePath("Tv3ovl.dll")};
    copy->click();
    // The first queued answer is refused with its length, and nothing is written to the user
    // folder.
    QCOMPARE(messageLine(w), m_dataDir->filePath("short.dll") + " too short (64127 of 64128 bytes)");
    QVERIFY(!QFile::exists(programFile("user/Tv3ovl.dll")));
    copy->click();
    // The second click shows the copy dialog, filtered to Tv3ovl.dll, and copies the full-length
    // sample.
    QCOMPARE(m_dialogs.asked.last(), QString("open|Copy Tv3ovl.dll...|Tv3ovl.dll|Tv3ovl.dll|All files|*"));
    QCOMPARE(messageLine(w), "Copied " + m_dataDir->filePath("Tv3ovl.dll") + " to " + programFile("user/Tv3ovl.dll"));
    QVERIFY(toolbox::testing::readFile(programFile("user/Tv3ovl.dll").toStdString()) == sample);
    QVERIFY(copy->isHidden());
    // The user folder holds only the copied file afterwards, so the copy leaves no temporary file
    // behind.
    QCOMPARE(QDir(programFile("user")).entryList(QDir::Files), QStringList{"Tv3ovl.dll"});  // no temporary left

    button(w, "Command1")->click();
    // Once copied, Restore finds the file and sends the whole image.
    QCOMPARE(m_device->blocksAccepted(), 453);
}

void MeterWindowTest::openAndCloseShowThePortOnTheLamp()
{
    MeterWindow& w = window();

    button(w, "Cmd_Open")->click();
    QVERIFY(m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(0, 255, 255));
    // A successful open leaves the message line empty.
    QCOMPARE(messageLine(w), QString());

    button(w, "Cmd_Close")->click();
    QVERIFY(!m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
}

void MeterWindowTest::portThatCannotBeOpenedIsReported()
{
    // Every open of the simulated line now fails with this text.
    m_sim->line.failOpenWith("No such file or directory");
    MeterWindow& w = window();

    portChooser(w)->setEditText("COM2");
    button(w, "Cmd_Open")->click();

    QVERIFY(!m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
    // Only the start and end of the message are fixed; the part inside the parentheses is not
    // checked.
    QVERIFY2(messageLine(w).startsWith("Cannot open COM2 ("), qPrintable(messageLine(w)));
    QVERIFY2(messageLine(w).endsWith("): No such file or directory"), qPrintable(messageLine(w)));
}

void MeterWindowTest::chooserShowsTheMachinesPortsAsTheyAreNow()
{
    MeterWindow& w = window();
    QComboBox* chooser = portChooser(w);
    // With the default port list, COM1 is /dev/ttyS0, and both the item and the chooser's own
    // tooltip say so.
    QCOMPARE(chooser->itemData(0, Qt::ToolTipRole).toString(), QString("COM1 (/dev/ttyS0)"));
    QCOMPARE(chooser->toolTip(), QString("COM1 (/dev/ttyS0)"));

    // An adapter plugged in after start-up: found when the list opens, and
    // opened at the next click even without that.
    m_sim->portList.list = {{"/dev/ttyS0", "", false}, {"/dev/ttyUSB0", "FT232R USB UART", true}};
    button(w, "Cmd_Open")->click();
    // The Open click reads the list anew and gives COM1 to the adapter, although the popup was
    // never shown.
    QCOMPARE(w.chosenPort().device, std::string("/dev/ttyUSB0"));
    QCOMPARE(m_sim->line.openedPort()->device, std::string("/dev/ttyUSB0"));
    // Opening the popup refreshes the item tooltips: the adapter comes first as COM1 and ttyS0
    // moves to COM2.
    chooser->showPopup();
    QCOMPARE(chooser->itemData(0, Qt::ToolTipRole).toString(), QString("COM1 (/dev/ttyUSB0, FT232R USB UART)"));
    QCOMPARE(chooser->itemData(1, Qt::ToolTipRole).toString(), QString("COM2 (/dev/ttyS0)"));
    QCOMPARE(chooser->itemData(2, Qt::ToolTipRole).toString(), QString("COM3 (/dev/ttyS2)"));
    QCOMPARE(chooser->toolTip(), QString("COM1 (/dev/ttyUSB0, FT232R USB UART)"));
    chooser->hidePopup();
}

void MeterWindowTest::transfersRefuseAChooserTextThatNamesNoPort()
{
    writeSampleFactoryFile();
    MeterWindow& w = window();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    portChooser(w)->setEditText("COM9");

    // Start and Restore both refuse COM9 with the same text before any port is opened.
    for (const char* name : {"Cmd_Down", "Command1"}) {
        button(w, name)->click();
        QCOMPARE(messageLine(w), QString("\"COM9\" is not a port here: choose COM1 to COM8 or type a device such "
                                         "as /dev/ttyUSB0"));
    }
    QVERIFY(m_sim->line.sent().empty());
    // The refusal comes before the line is opened, so neither a transfer nor an open is counted.
    QCOMPARE(m_sim->line.timesOpened(), 0);
    QCOMPARE(m_device->transfersStarted(), 0);
}

// A message wider than the line wraps and the line grows down, the controls
// below it moving with the window's bottom edge; a short one puts all back.
void MeterWindowTest::messageLineGrowsForALongMessageAndShrinksBack()
{
    MeterWindow& w = window();
    auto* line = w.findChild<QLineEdit*>("Txt_Name");
    auto* bar = w.findChild<QProgressBar*>("ProgressBar1");
    auto* status = w.findChild<QStatusBar*>("StatusBar1");
    auto* wrapped = line->findChild<QLabel*>();
    QVERIFY(wrapped);
    const QRect designedLine = line->geometry();
    const QSize designedSize = w.size();
    const QPoint barPlace = bar->pos();
    const QPoint statusPlace = status->pos();
    const QPoint restorePlace = w.findChild<QGroupBox*>("Frame2")->pos();
    const QString message = "Cannot open COM1 (/dev/ttyUSB0): Permission denied (add the user to the dialout group "
                            "and log in again)";
    // More than twice the line's width, so the message wraps onto at least three lines.
    QVERIFY(w.fontMetrics().horizontalAdvance(message) > 2 * line->width());

    w.showMessage(message.toStdString());

    QCOMPARE(line->text(), message);
    QCOMPARE(line->toolTip(), message);
    // The wrapping label inside the line edit shows the full text while the edit keeps it as text
    // and tooltip.
    QVERIFY(!wrapped->isHidden());
    QCOMPARE(wrapped->text(), message);
    QVERIFY(wrapped->height() >= 3 * line->fontMetrics().height());
    const int grown = line->height() - designedLine.height();
    QVERIFY(grown > line->fontMetrics().height());
    // The line keeps its top and grows only downward by grown pixels.
    QCOMPARE(line->geometry(), designedLine.adjusted(0, 0, 0, grown));
    // The progress bar, status bar and window height move by the same amount, while the Restore
    // frame above the line stays put.
    QCOMPARE(bar->pos(), barPlace + QPoint(0, grown));
    QCOMPARE(status->pos(), statusPlace + QPoint(0, grown));
    QCOMPARE(w.size(), designedSize + QSize(0, grown));
    QCOMPARE(w.findChild<QGroupBox*>("Frame2")->pos(), restorePlace);

    // A short message hides the label and puts every geometry back exactly as designed.
    w.showMessage("25");

    QVERIFY(wrapped->isHidden());
    QCOMPARE(line->geometry(), designedLine);
    QCOMPARE(bar->pos(), barPlace);
    QCOMPARE(status->pos(), statusPlace);
    QCOMPARE(w.size(), designedSize);
}

// The restore waits for the handshake answer of a device that sends only part
// of it; meanwhile the port buttons and a second "Restore" must not touch it.
void MeterWindowTest::portButtonsAreIgnoredWhileRestoreRuns()
{
    // The restore reads this all-0x5A factory file from the program folder.
    writeFactoryImageFile(m_programDir->path());
    *m_device = toolbox::DeviceModel({.handshakeBytes = 100});
    MeterWindow& w = window();

    bool portOpenAfterClicks = false;
    int opensAfterClicks = -1;
    // 50 ms of virtual time into the restore, the window is still waiting for the device's answer
    // when these clicks arrive.
    at(50'000, [&] {
        button(w, "Cmd_Close")->click();
        button(w, "Cmd_Open")->click();
        button(w, "Command1")->click();
        portOpenAfterClicks = m_sim->line.isOpen();
        // A port opened again would raise this count above 1.
        opensAfterClicks = m_sim->line.timesOpened();  // Open would have opened it again
    });
    button(w, "Command1")->click();

    QVERIFY(portOpenAfterClicks);
    QCOMPARE(opensAfterClicks, 1);
    QCOMPARE(m_device->transfersStarted(), 1);
    // The restore ends in its own time-out once the device's handshake is incomplete; the clicks
    // changed nothing.
    QCOMPARE(messageLine(w), QString("Download failed : the meter did not answer the start byte"));
}

void MeterWindowTest::closingDuringRestoreEndsItAtOnce()
{
    writeFactoryImageFile(m_programDir->path());
    *m_device = toolbox::DeviceModel({.handshakeBytes = 100});
    MeterWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The window closes 100 ms of virtual time into the handshake wait.
    at(100'000, [&] { w.close(); });
    button(w, "Command1")->click();

    // The handshake did not run into its time-out: it was cut short, with
    // nothing sent after the handshake byte and the port released.
    QCOMPARE(messageLine(w), QString("Please Wait ....."));
    // The virtual clock stopped at the close, so the wait ended there and did not run on to its
    // time-out.
    QCOMPARE(m_sim->clock.now(), SimMicros(100'000));
    // Only the one handshake byte was sent before the close.
    QCOMPARE(m_sim->line.sent().size(), std::size_t(1));
    QCOMPARE(m_sim->line.sent().front().value, std::uint8_t(100));
    QVERIFY(!m_sim->line.isOpen());
    // The close released the port and ended the transfer, and the window is hidden.
    QVERIFY(!w.transferRunning());
    QVERIFY(!w.isVisible());
}

void MeterWindowTest::restoreRefusesAShortFactoryFile()
{
    writeSampleFactoryFile(64127);
    MeterWindow& w = window();

    button(w, "Command1")->click();

    // A file one byte short is refused before the port is opened.
    QCOMPARE(messageLine(w), QString("Cannot restore: Tv3ovl.dll too short (64127 of 64128 bytes)"));
    QVERIFY(m_sim->line.sent().empty());
    QVERIFY(!m_sim->line.isOpen());
}

void MeterWindowTest::loadFileShowsTheChannelCountAndTheEditor()
{
    // Queued before window(), so the first "Load File" dialog answers with this 25-channel plan.
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(25))};
    MeterWindow& w = window();

    button(w, "Cmd_Import")->click();

    // Exactly one dialog was asked, and it was the plan dialog with its text and image filters.
    QCOMPARE(m_dialogs.asked, QStringList{OpenPlanDialog});
    QCOMPARE(messageLine(w), QString("25"));
    QCOMPARE(w.plan().channelCount, 25);
    // Row 0 is the header, so 25 channels make 26 rows and channel 25 sits on row 25.
    QCOMPARE(w.plan().grid.rowCount(), 26);
    QCOMPARE(w.plan().grid.cell(25, 0), std::string("25"));
    QCOMPARE(w.plan().grid.cell(25, 3), std::string("SAT 25"));
    QVERIFY(w.editor().isVisible());
    // Loading only fills the grid; nothing goes out on the line.
    QVERIFY(m_sim->line.sent().empty());
}

void MeterWindowTest::loadFileReadsTheFactoryFilesPlan()
{
    const QString factory = m_dataDir->filePath("Tv3ovl.dll");
    toolbox::testing::writeFile(factory.toStdString(),
                                toolbox::testing::meterFactoryFileHolding(toolbox::testing::meterRecords(), 4));
    m_dialogs.fileNames = {factory};
    MeterWindow& w = window();

    button(w, "Cmd_Import")->click();

    // An image load names its source, while a text plan shows the bare count.
    QCOMPARE(messageLine(w), "4 channels from " + factory);
    QCOMPARE(w.plan().channelCount, 4);
    QCOMPARE(w.plan().grid.rowCount(), 5);
    const std::vector<std::string> first = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
    const std::vector<std::string> last = {"4",     "3276.7", "W",  "Hot-Bird 13.0/b 9xyz", "65535",
                                           "V",     "ON",     "65535", "65535"};
    // Columns 0 to 8 follow the header's order: NO., Longitude, W/E, Name, Freq, H/V, 22K, SR, LO.
    for (int column = 0; column < 9; ++column) {
        QCOMPARE(w.plan().grid.cell(1, column), first[static_cast<std::size_t>(column)]);
        QCOMPARE(w.plan().grid.cell(4, column), last[static_cast<std::size_t>(column)]);
    }
    QVERIFY(w.editor().isVisible());
    // The editor judges the cells as it judges a text plan's: LO 65535 with
    // Freq 65535 gives no intermediate frequency a receiver takes.
    const QAbstractItemModel* cells = w.editor().findChild<QTableView*>("MSFlexGrid1")->model();
    // The model leaves out row 0 and the NO. column. So index(0, 3) is channel 1's Freq of 11494,
    // with no tool tip, and index(3, 3) is channel 4's Freq of 65535, which carries one.
    QVERIFY(cells->index(0, 3).data(Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(!cells->index(3, 3).data(Qt::ToolTipRole).toString().isEmpty());
}

void MeterWindowTest::loadFileRefusesAnImageWithoutAMeterPlan_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // after the file's path

    toolbox::Bytes badSlot = toolbox::testing::meterRecords();
    // Byte 23 of the second 32-byte slot, as the expected message states, gets 0x5A where a record
    // has 0xFF.
    badSlot[32 + 23] = 0x5A;
    const toolbox::Bytes factory = toolbox::testing::meterFactoryFileHolding(badSlot, 4);
    QTest::newRow("slot 2 no record") << "Tv3ovl.dll" << QByteArray(reinterpret_cast<const char*>(factory.data()),
                                                                     qsizetype(factory.size()))
                                      << ", slot 2: byte 23 is 0x5A, a channel record has 0xFF there";
    // 64000 zero bytes named qkovl.dat must be refused with a pointer to the conversion command,
    // not read as a meter plan.
    QTest::newRow("finder image") << "qkovl.dat" << QByteArray(64000, 0)
                                  << " is a finder device image: this tool reads the meter's images (Tv3ovl.dll, "
                                     "testtxt.bin, temp.dat); toolbox plan from-image turns it into a plan of this "
                                     "tool";
}

void MeterWindowTest::loadFileRefusesAnImageWithoutAMeterPlan()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString image = writePlanFile(qPrintable(name), file);
    // The sample plan loads first so the refused image can be shown to leave its grid and three
    // channels alone.
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)), image};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    const PlanGrid loaded = w.plan().grid;

    button(w, "Cmd_Import")->click();

    // The message is the image's path with the row's text appended directly.
    QCOMPARE(messageLine(w), image + message);
    QVERIFY(w.plan().grid == loaded);
    QCOMPARE(w.plan().channelCount, 3);
}

void MeterWindowTest::cancelledLoadFileChangesNothing()
{
    // The second answer is an empty name, which the window takes as a cancelled dialog.
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)), ""};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    QCOMPARE(messageLine(w), QString("3"));
    const PlanGrid loaded = w.plan().grid;

    button(w, "Cmd_Import")->click();

    QCOMPARE(m_dialogs.asked.size(), 2);
    // The cancelled load clears the count from the message line but changes neither the grid nor
    // the channel count.
    QCOMPARE(messageLine(w), QString());
    QVERIFY(w.plan().grid == loaded);
    QCOMPARE(w.plan().channelCount, 3);
}

// "New File" after a load relabels row 0 and keeps the rows with the file's
// own numbers; closing the editor only hides it.
void MeterWindowTest::newFileShowsTheSameRowsAgain()
{
    m_dialogs.fileNames = {writePlanFile("plan.txt", "No,Pos,Hemi,Name,F,P,T,S,L\r\n"
                                                     "7,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                                     "9,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600\r\n")};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    // "New File" keeps the loaded rows and relabels row 0 with the standard titles.
    button(w, "cmd_Newplan")->click();
    const PlanGrid& grid = w.plan().grid;
    QVERIFY(w.editor().isVisible());
    QCOMPARE(grid.rowCount(), 3);
    const char* titles[] = {"NO.", "Longitude", "W/E", "Name", "Freq", "H/V", "22K", "SR", "LO"};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(grid.cell(0, c), std::string(titles[c]));
    // The NO. column keeps the file's own 7 and 9; nothing is renumbered.
    QCOMPARE(grid.cell(1, 0), std::string("7"));
    QCOMPARE(grid.cell(2, 0), std::string("9"));
    QCOMPARE(grid.cell(2, 3), std::string("HOT BIRD 13C"));
    const PlanGrid shown = grid;
    toolbox::meter::PlanEditor* const editor = &w.editor();

    // Closing only hides the editor; the next "New File" must show the same editor object and the
    // same grid.
    editor->close();
    QVERIFY(!editor->isVisible());
    button(w, "cmd_Newplan")->click();

    QCOMPARE(&w.editor(), editor);
    QVERIFY(editor->isVisible());
    QVERIFY(grid == shown);
}

void MeterWindowTest::startDownloadsThePlan_data()
{
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<QString>("typedName");  // typed into the message line after loading

    // Without a prior load the count is absent and Start opens the plan dialog itself.
    QTest::newRow("empty message line: Start asks for the file") << false << QString();
    // In all three rows the plan dialog is asked exactly once, either by Start or by the earlier
    // "Load File".
    QTest::newRow("loaded before: the count skips the dialog") << true << QString();
    QTest::newRow("a name in the message line skips the dialog") << true << QString("plan.txt");
}

// The meter receives the factory image with the three records in the first
// slots, the count 00 03 and its own handshake bytes, once each block.
void MeterWindowTest::startDownloadsThePlan()
{
    QFETCH(bool, loadFirst);
    QFETCH(QString, typedName);
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    if (loadFirst)
        button(w, "Cmd_Import")->click();
    if (!typedName.isEmpty()) {
        auto* line = w.findChild<QLineEdit*>("Txt_Name");
        // The count "3" is replaced by the typed name, so Start sees a file name in the message
        // line.
        line->clear();
        QTest::keyClicks(line, typedName);
    }

    button(w, "Cmd_Down")->click();

    QCOMPARE(m_dialogs.asked, QStringList{OpenPlanDialog});
    // The trailing blanks are part of the message and are compared.
    QCOMPARE(messageLine(w), QString("Download Complete              "));
    QVERIFY(m_device->finished());
    QCOMPARE(m_device->blocksAccepted(), 479);
    // The device recorded one frame for each accepted block, 479 in all.
    QCOMPARE(m_device->frames().size(), std::size_t(479));
    QCOMPARE(m_sim->line.sent().back().value, std::uint8_t(4));
    const Bytes expected = toolbox::testing::sampleDownload(toolbox::DeviceModel::defaultHandshake());
    QCOMPARE(difference(m_device->image(), expected), QString());
    // The dump testtxt.bin beside the program holds the same bytes as the device's image.
    QCOMPARE(difference(toolbox::testing::readFile(programFile("testtxt.bin").toStdString()), expected), QString());
    // A successful Start hides the editor.
    QVERIFY(!w.editor().isVisible());
}

void MeterWindowTest::startRefusesAndSendsNothing_data()
{
    QTest::addColumn<int>("factorySize");       // -1: no factory file
    QTest::addColumn<QByteArray>("plan");       // the file Start's dialog answers with; null: cancelled
    QTest::addColumn<QString>("message");

    const QByteArray sample = QByteArray::fromStdString(SamplePlanText);
    // %1 stands for the program folder and is replaced before comparing, giving "... neither in
    // <dir> nor in <dir>/user".
    QTest::newRow("factory file missing") << -1 << sample
                                          << "Tv3ovl.dll missing: it is neither in %1 nor in %1/user";
    QTest::newRow("factory file short") << 64127 << sample << "Tv3ovl.dll too short (64127 of 64128 bytes)";
    // A null plan makes the dialog answer with an empty name, as if cancelled.
    QTest::newRow("dialog cancelled on the empty grid") << 64128 << QByteArray()
                                                        << "Nothing was sent: no plan file was chosen";
    QTest::newRow("header line only") << 64128 << planText(0) << "The plan has no channels";
    QTest::newRow("W/E empty") << 64128 << planText(3, 2, "2,19.2,,SAT 2,11494,H,OFF,27500,9750")
                               << "Row 2: W/E is empty";
    QTest::newRow("LO 70000") << 64128 << planText(12, 12, "12,19.2,E,SAT 12,11494,H,OFF,27500,70000")
                              << "Row 12: LO 70000 is out of range 0..65535";
    // Rows after an empty line would be left out unsaid.
    QTest::newRow("empty row between channels") << 64128 << planText(5, 3, "")
                                                << "Row 3 is empty, but rows after it hold channels";
    // 230 lines are read as a plan but exceed the meter's 229; 301 lines already exceed what a
    // plan file may hold.
    QTest::newRow("230 channels") << 64128 << planText(230)
                                  << "The plan has 230 channels; the meter holds 229";
    QTest::newRow("301 channel lines") << 64128 << planText(301)
                                       << "plan.txt has 301 channel lines; a plan holds at most 300";
}

void MeterWindowTest::startRefusesAndSendsNothing()
{
    QFETCH(int, factorySize);
    QFETCH(QByteArray, plan);
    QFETCH(QString, message);
    if (factorySize >= 0)
        writeSampleFactoryFile(factorySize);
    else
        QFile::remove(programFile("Tv3ovl.dll"));
    MeterWindow& w = window();
    m_dialogs.fileNames = {plan.isNull() ? QString() : writePlanFile("plan.txt", plan)};

    button(w, "Cmd_Down")->click();

    QCOMPARE(messageLine(w), QString(message).replace("%1", m_programDir->path()));
    QVERIFY(m_sim->line.sent().empty());
    QCOMPARE(m_device->transfersStarted(), 0);
    // A refusal leaves the window's image all zeros and writes no dump.
    QVERIFY(std::all_of(w.image().begin(), w.image().end(), [](std::uint8_t b) { return b == 0; }));
    QVERIFY(!QFile::exists(programFile("testtxt.bin")));
}

void MeterWindowTest::refusedStartKeepsTheEditorOpenAtTheCell()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(12, 12, "12,19.2,E,SAT 12,11494,H,OFF,27500,70000"))};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    QCOMPARE(messageLine(w), QString("Row 12: LO 70000 is out of range 0..65535"));
    QCOMPARE(m_device->transfersStarted(), 0);
    QVERIFY(w.editor().isVisible());
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // Plan row r and column c appear at model index (r - 1, c - 1), so row 12's LO, column 8, is
    // index(11, 7).
    QCOMPARE(grid->currentIndex(), grid->model()->index(11, 7));
    auto* editBox = w.editor().findChild<QLineEdit*>("Txt_Cell");
    QVERIFY(editBox->isVisible());
    // The edit box opens on the refused cell, holding its value ready to correct.
    QCOMPARE(editBox->text(), QString("70000"));
}

void MeterWindowTest::startAsksOnceAboutValuesThatLookWrong_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes: the plan goes out as read") << true;
    QTest::newRow("No: nothing is sent") << false;
}

void MeterWindowTest::startAsksOnceAboutValuesThatLookWrong()
{
    QFETCH(bool, answer);
    writeSampleFactoryFile();
    // Row 2 holds "X" for W/E and "11l78" for Freq; both are questioned rather than refused.
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(3, 2, "2,19.2,X,SAT 2,11l78,H,OFF,27500,9750"))};
    m_dialogs.answers = {answer};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    button(w, "Cmd_Down")->click();

    QCOMPARE(m_dialogs.asked, QStringList({OpenPlanDialog,
                                           "values|Start|2 values look wrong. Send the plan anyway?"}));
    QCOMPARE(listedText(m_dialogs.listedValues),
             QStringList({"2|W/E|X|W/E \"X\" is neither E nor W", "2|Freq|11l78|Freq \"11l78\" is read as 11"}));
    if (answer) {
        QVERIFY(m_device->finished());
        QCOMPARE(m_device->blocksAccepted(), 479);
        // Row 2's record as the cells read: hemisphere 'X', frequency 11.
        const Bytes& image = m_device->image();
        // Records start at offset 1164, 32 bytes each, so row 2's begins at 1164 + 32; byte 2
        // holds the hemisphere.
        QCOMPARE(image[1164 + 32 + 2], std::uint8_t('X'));
        // Freq sits at bytes 25 and 26, low byte first: 11 gives 0x0B then 0x00.
        QCOMPARE(image[1164 + 32 + 25], std::uint8_t(11));
        QCOMPARE(image[1164 + 32 + 26], std::uint8_t(0));
        QVERIFY(!w.editor().isVisible());
    } else {
        QCOMPARE(m_device->transfersStarted(), 0);
        QVERIFY(m_sim->line.sent().empty());
        QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
        QVERIFY(w.editor().isVisible());
        auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
        // After No, the editor opens on the first listed value: row 2, W/E, at index(1, 1).
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));  // the first: row 2, W/E
    }
}

// The shared table of plans: Start refuses the first refusal and opens the
// editor at it, or asks about the questions; the editor marks each cell as
// the table says: red refused, amber questioned, no mark otherwise.
void MeterWindowTest::startAndTheEditorJudgeAsTheTableSays()
{
    writeSampleFactoryFile();
    for (const JudgementCase& c : judgementCases()) {
        // A window closed is its line's end: each case has a line of its own.
        m_window.reset();
        m_sim = std::make_unique<toolbox::testing::SimLinePlatform>(m_device.get());
        m_dialogs = ScriptedDialogs();
        QByteArray text = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
        for (const PlanRow& row : c.rows) {
            QStringList cells;
            for (const std::string& cell : row)
                cells << QString::fromStdString(cell);
            text += cells.join(',').toLatin1() + "\r\n";
        }
        m_dialogs.fileNames = {writePlanFile("case.txt", text)};
        MeterWindow& w = window();
        const int transfersBefore = m_device->transfersStarted();

        button(w, "Cmd_Down")->click();

        QStringList questions;
        const ExpectedFinding* firstRefusal = nullptr;
        // Only the first refusal in the table's order decides the message; every non-refused
        // finding is a question, kept in order.
        for (const ExpectedFinding& f : c.findings) {
            if (f.refused && !firstRefusal)
                firstRefusal = &f;
            if (!f.refused)
                questions << QString::fromStdString(f.line);
        }
        if (firstRefusal) {
            QCOMPARE(messageLine(w), QString::fromStdString(firstRefusal->line));
            QCOMPARE(m_device->transfersStarted(), transfersBefore);
        } else if (!questions.isEmpty()) {
            // The question's wording comes from the shared sendAnywayQuestion with the number of
            // questions.
            QCOMPARE(m_dialogs.asked.last(), "values|Start|" + toolbox::sendAnywayQuestion(questions.size()));
            QStringList listed;
            for (const toolbox::QuestionedValue& value : m_dialogs.listedValues)
                listed << QString("Row %1: %2").arg(value.row).arg(value.reason);
            QCOMPARE(listed, questions);
            QCOMPARE(m_device->transfersStarted(), transfersBefore);
        } else {
            // A plan with no findings asks only for the file and starts exactly one transfer.
            QCOMPARE(m_dialogs.asked.size(), 1);
            QCOMPARE(m_device->transfersStarted(), transfersBefore + 1);
        }

        auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
        for (int row = 1; row <= static_cast<int>(c.rows.size()); ++row) {
            for (int column = 1; column < 9; ++column) {
                QColor expected;
                for (const ExpectedFinding& f : c.findings) {
                    // The first finding for the row that names the cell's column, or column 0 for
                    // the whole row, sets the colour; no finding leaves an invalid QColor, which
                    // must match an unmarked cell.
                    if (f.row == row && (f.column == column || f.column == 0) && !expected.isValid())
                        expected = f.refused ? toolbox::meter::PlanGridModel::RefusedColour
                                             : toolbox::meter::PlanGridModel::QuestionColour;
                }
                QCOMPARE(grid->model()->index(row - 1, column - 1).data(Qt::BackgroundRole).value<QColor>(), expected);
            }
        }
    }
}

// 229 rows of three questionable values each: the question opens as the
// program shows it, within the screen, Yes and No in sight, the values in a
// list that scrolls, and Enter answers No.
void MeterWindowTest::questionOfALongPlanFitsTheScreenWithNoTheDefault()
{
    // Only the values question goes to the real Qt dialog; file names still come from the script.
    struct QtQuestions : ScriptedDialogs {
        bool askAboutValues(QWidget* parent, const QString& title, const QString& question,
                            const QList<toolbox::QuestionedValue>& values,
                            const std::function<void(int)>& showValue) override
        {
            return toolbox::QtUserDialogs().askAboutValues(parent, title, question, values, showValue);
        }
    } dialogs;
    writeSampleFactoryFile();
    QByteArray text = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
    for (int k = 1; k <= 229; ++k)
        text += QString("%1,19.2,X,SAT %1,11l78,Q,OFF,27500,9750\r\n").arg(k).toLatin1();
    dialogs.fileNames = {writePlanFile("long.txt", text)};
    // A window of its own on the stack, using these dialogs instead of m_dialogs.
    MeterWindow w(m_sim->platform(), dialogs, folders());
    w.show();
    // A window closed during a transfer in an earlier test asked the
    // application to quit, which ends every event loop started after it
    // (the question's too) until the application's own loop runs once.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    QRect shown, screen, yes, no;
    // Start values that would fail if the dialog were never found.
    bool noIsDefault = false, yesIsDefault = true;
    int listed = 0;
    bool scrolls = false;
    QTimer poll;
    poll.setInterval(10);
    // Every 10 ms the timer looks for a visible question dialog among the top-level windows,
    // records its geometry and defaults, then presses Return on the list.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        toolbox::ValuesQuestionDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* question = qobject_cast<toolbox::ValuesQuestionDialog*>(widget);
            if (question && question->isVisible())
                dialog = question;
        }
        if (!dialog)
            return;
        poll.stop();
        shown = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        // The button rectangles are taken in the dialog's own coordinates, so they can be compared
        // with a rectangle of the dialog's shown size at the origin.
        yes = QRect(dialog->yesButton()->mapTo(dialog, QPoint(0, 0)), dialog->yesButton()->size());
        no = QRect(dialog->noButton()->mapTo(dialog, QPoint(0, 0)), dialog->noButton()->size());
        noIsDefault = dialog->noButton()->isDefault();
        yesIsDefault = dialog->yesButton()->isDefault();
        listed = dialog->valueList()->rowCount();
        scrolls = dialog->valueList()->verticalScrollBar()->maximum() > 0;
        // Return on the list must act as No, the default button.
        QTest::keyClick(dialog->valueList(), Qt::Key_Return);
    });
    poll.start();
    button(w, "Cmd_Down")->click();
    // Only the scripted plan-file dialog is recorded, since the question went to Qt.
    QCOMPARE(dialogs.asked.size(), 1);  // the plan file; the question is Qt's

    QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
    // 229 rows with three questioned values each (W/E, Freq and H/V) give 687 entries.
    QCOMPARE(listed, 687);
    QVERIFY(scrolls);
    QVERIFY2(shown.height() <= screen.height() && shown.width() <= screen.width(),
             qPrintable(QString("%1x%2 on %3x%4")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    const QRect inside(QPoint(0, 0), shown.size());
    QVERIFY(inside.contains(yes) && inside.contains(no));
    QVERIFY(noIsDefault);
    QVERIFY(!yesIsDefault);
    QCOMPARE(m_device->transfersStarted(), 0);
    QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
}

// A click on a listed value opens that cell in the editor.
void MeterWindowTest::clickOnAListedValueSelectsItsCell()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(3, 2, "2,19.2,X,SAT 2,11l78,H,OFF,27500,9750"))};
    // The script clicks listed value 1, the second one, before answering Yes.
    m_dialogs.valueClicks = {1};
    m_dialogs.answers = {true};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // The click moved the editor to row 2's Freq, index(1, 3), and the Yes then let the plan go
    // out.
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 3));  // the second: row 2, Freq
    QVERIFY(m_device->finished());
}

// A plan typed into a new editor is what Start sends: no file is asked for.
void MeterWindowTest::startSendsATypedPlanWithoutAskingForAFile()
{
    writeSampleFactoryFile();
    MeterWindow& w = window();
    button(w, "cmd_Newplan")->click();
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // Cell (0, 0) is channel 1's Longitude; each Tab moves one cell right, so eight values fill
    // Longitude through LO.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    auto* editBox = w.editor().findChild<QLineEdit*>("Txt_Cell");
    for (const char* cell : {"19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"}) {
        QTest::keyClicks(editBox, cell);
        QTest::keyClick(editBox, Qt::Key_Tab);
    }

    button(w, "Cmd_Down")->click();

    // The typed plan needs no file, so no dialog at all is recorded.
    QCOMPARE(m_dialogs.asked, QStringList());
    QVERIFY(m_device->finished());
    // Channel 1's record starts at offset 1164, with Freq at bytes 25 and 26: 11494 = 0x2CE6, low
    // byte 0xE6.
    QCOMPARE(m_device->image()[1164 + 25], std::uint8_t(0xE6));  // 11494, low byte
}

void MeterWindowTest::loadFileOverUnsavedEditsAsksFirst()
{
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)),
                           writePlanFile("other.txt", planText(5))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // index(0, 2) is channel 1's Name; typing there makes the plan unsaved.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(w.editor().findChild<QLineEdit*>("Txt_Cell"), "EDITED");
    QCOMPARE(messageLine(w), QString());  // the count no longer holds
    const PlanGrid edited = w.plan().grid;

    m_dialogs.answers = {false};
    // The No answer stops before the file dialog, so other.txt stays queued and the grid keeps the
    // edit.
    button(w, "Cmd_Import")->click();
    QCOMPARE(m_dialogs.asked.last(),
             QString("ask|Load File|The plan has changes that are not saved. Replace it with another file?"));
    QVERIFY(w.plan().grid == edited);

    m_dialogs.answers = {true};
    button(w, "Cmd_Import")->click();
    QCOMPARE(messageLine(w), QString("5"));
    QCOMPARE(w.plan().channelCount, 5);

    // Saved edits are not asked about; Save says where it wrote.
    QTest::keyClicks(w.editor().findChild<QLineEdit*>("Txt_Cell"), "X");
    const QString saved = m_dataDir->filePath("saved.txt");
    // Save takes saved.txt from the new queue, and the later "Load File" takes third.txt.
    m_dialogs.fileNames = {saved, writePlanFile("third.txt", planText(2))};
    w.editor().findChild<QPushButton*>("Cmd_save")->click();
    QCOMPARE(messageLine(w), "Saved " + saved);
    const qsizetype asked = m_dialogs.asked.size();
    button(w, "Cmd_Import")->click();
    // After the save the plan counts as unchanged, so only the file dialog is asked and
    // third.txt's two channels load.
    QCOMPARE(m_dialogs.asked.size(), asked + 1);  // the file dialog alone
    QCOMPARE(messageLine(w), QString("2"));
}

// What does nothing during a transfer is disabled, and the bar counts the
// blocks; afterwards all is as before.
void MeterWindowTest::buttonsAreDisabledAndTheBarCountsBlocksDuringATransfer()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    const char* const buttons[] = {"Cmd_Open", "Cmd_Close", "Cmd_Down", "cmd_Newplan", "Cmd_Import",
                                   "Command1", "Command2",  "Command3"};
    QStringList enabledDuring;
    QString barText;
    bool chooserEnabled = true;
    // One virtual second in, the download is under way and the controls are sampled from inside
    // its wait.
    at(1'000'000, [&] {
        for (const char* name : buttons)
            if (button(w, name)->isEnabled())
                enabledDuring << name;
        chooserEnabled = portChooser(w)->isEnabled();
        barText = w.findChild<QProgressBar*>("ProgressBar1")->text();
    });

    button(w, "Cmd_Down")->click();

    QCOMPARE(messageLine(w), QString("Download Complete              "));
    QCOMPARE(enabledDuring, QStringList());
    QVERIFY(!chooserEnabled);
    // The bar reads "block n of 479" with n above zero, so it has counted blocks already sent.
    QVERIFY2(barText.startsWith("block ") && barText.endsWith(" of 479") && barText != "block 0 of 479",
             qPrintable(barText));
    for (const char* name : buttons)
        QVERIFY2(button(w, name)->isEnabled(), name);
    QVERIFY(portChooser(w)->isEnabled());
    // Afterwards every button and the chooser are enabled again, and the bar hides its text.
    QVERIFY(!w.findChild<QProgressBar*>("ProgressBar1")->isTextVisible());
}

void MeterWindowTest::saveCSourceAndImageFileWriteIntoTheWorkingDirectory()
{
    writeSampleFactoryFile();
    // Both exports go to the current directory, which is moved into the data folder here.
    const QString work = enterWorkingDirectory();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    button(w, "Command2")->click();
    QCOMPARE(messageLine(w), "Wrote " + work + "/PagePlan.C");
    button(w, "Command3")->click();

    QCOMPARE(messageLine(w), "Wrote " + work + "/temp.dat");
    // Longitudes appear in tenths (19.2 as 192), names padded to 20 characters ("SAT A1" plus 14
    // blanks), and each line ends with a comma, blank and CR LF.
    QCOMPARE(fileContents(work + "/PagePlan.C"),
             QByteArray("192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n"
                        "130,    'E',\"HOT BIRD 13C        \",  0xff, 0xff, 11723, 'V',29900, 10600, \r\n"
                        "300,    'W',\"Hispasat 1C         \",  0xff, 0xff, 12000, 'H',27500, 10750, \r\n"));
    // "Save as" built the image; no download put a reply into it.
    Bytes expected = toolbox::testing::samplePlanImage();
    expected.resize(60000);
    QCOMPARE(difference(toolbox::testing::readFile((work + "/temp.dat").toStdString()), expected), QString());
    // Neither export touched the line or wrote beside the program.
    QVERIFY(m_sim->line.sent().empty());
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files), QStringList{"Tv3ovl.dll"});
}

void MeterWindowTest::saveFailuresShowOnTheMessageLine_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Save bin") << "Command3" << "temp.dat";
    QTest::newRow("Save as") << "Command2" << "PagePlan.C";
}

void MeterWindowTest::saveFailuresShowOnTheMessageLine()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, fileName);
    writeSampleFactoryFile();
    const QString work = enterWorkingDirectory();
    // A directory of the file's name makes the write fail with the system's "Is a directory" text.
    QVERIFY(QDir(work).mkdir(fileName));  // a directory in the file's way
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    button(w, buttonName.toLatin1().constData())->click();

    QCOMPARE(messageLine(w), "cannot write " + work + "/" + fileName + ": Is a directory");
}

// A dump that could not be written is found before anything is sent.
void MeterWindowTest::startRefusesADumpThatCannotBeWritten()
{
    writeSampleFactoryFile();
    // The dump is checked before the transfer starts, so the device counts no transfer.
    QVERIFY(QDir(m_programDir->path()).mkdir("testtxt.bin"));  // a directory in the dump's way
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    QCOMPARE(m_device->transfersStarted(), 0);
    QCOMPARE(messageLine(w), "Not sent: cannot write " + programFile("testtxt.bin") + ": Is a directory");
}

void MeterWindowTest::closingDuringStartSendsNothingMore()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // One second in, the blocks are going out.
    std::size_t sentAtClose = 0;
    // The count of bytes sent is taken in the same scheduled step as the close.
    at(1'000'000, [&] {
        w.close();
        sentAtClose = m_sim->line.sent().size();
    });
    button(w, "Cmd_Down")->click();

    QVERIFY(sentAtClose > 1 + 10 * 133);
    // Nothing more was sent after the close, and the download stays unfinished.
    QCOMPARE(m_sim->line.sent().size(), sentAtClose);
    QVERIFY(!m_device->finished());
    QVERIFY(!m_sim->line.isOpen());
    QVERIFY(!w.transferRunning());
    // An interrupted download writes no dump.
    QVERIFY(!QFile::exists(programFile("testtxt.bin")));
}

void MeterWindowTest::qtPortOpensAndClosesOnItsOwnThread()
{
    REQUIRE_PTY();
    MeterWindow& w = qtWindow();

    // The line's thread opens the port; the lamp says so when it has.
    button(w, "Cmd_Open")->click();
    // The open runs on the line's own thread, so the test waits up to 5 s of real time for the
    // lamp; a failure prints the message line.
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));
    QCOMPARE(messageLine(w), QString());

    button(w, "Cmd_Close")->click();
    QVERIFY(QTest::qWaitFor([&] { return lampColor(w) == QColor(255, 0, 0); }, 5000));
    // Opening and closing send nothing.
    QVERIFY(pty().read(200).empty());
}

void MeterWindowTest::chooserTextsOutsideCom1To8AreRefused_data()
{
    QTest::addColumn<QString>("chooserText");
    // Only the exact texts COM1 to COM8 name ports: case, blanks, COM9 and an empty text are all
    // refused.
    QTest::newRow("lower case") << "com3";
    QTest::newRow("leading blank") << " COM3";
    QTest::newRow("beyond COM8") << "COM9";
    QTest::newRow("empty") << "";
}

void MeterWindowTest::chooserTextsOutsideCom1To8AreRefused()
{
    QFETCH(QString, chooserText);
    REQUIRE_PTY();
    MeterWindow& w = qtWindow();
    button(w, "Cmd_Open")->click();
    // The port is opened on COM1, mapped to the pseudo-terminal, before the refused text is typed.
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));

    // A text that names no port closes the port that was open: it is not
    // the one the user now chooses.
    portChooser(w)->setEditText(chooserText);
    const QString refusal =
        "\"" + chooserText + "\" is not a port here: choose COM1 to COM8 or type a device such as /dev/ttyUSB0";
    // The tooltip shows the refusal as soon as the text is set, before any click.
    QCOMPARE(portChooser(w)->toolTip(), refusal);
    button(w, "Cmd_Open")->click();
    // The Open click closes the port that was open, and the message line shows the same refusal.
    QVERIFY(QTest::qWaitFor([&] { return lampColor(w) == QColor(255, 0, 0); }, 5000));
    QCOMPARE(messageLine(w), refusal);
}

void MeterWindowTest::typedDevicePathOpensThatDevice()
{
    REQUIRE_PTY();
    MeterWindow& w = qtWindow();
    portChooser(w)->setEditText(pty().slavePath());
    // A typed path is shown as itself in the tooltip, with no COM name.
    QCOMPARE(portChooser(w)->toolTip(), pty().slavePath());
    // The box shows the path's start, not its end.
    QCOMPARE(portChooser(w)->lineEdit()->cursorPosition(), 0);
    button(w, "Cmd_Open")->click();
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));
    // The window opens exactly the typed device.
    QCOMPARE(w.chosenPort().device, pty().slavePath().toStdString());
}

int runMeterWindowTests(int argc, char** argv)
{
    MeterWindowTest test;
    // qExec runs every private slot, data rows included, and returns non-zero when any test
    // function fails.
    return QTest::qExec(&test, argc, argv);
}
#include "meter_window_test.moc"

using namespace toolbox::meter;
