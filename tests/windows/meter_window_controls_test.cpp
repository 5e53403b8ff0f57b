// SPDX-License-Identifier: GPL-3.0-or-later
// The meter tool's main window: its controls as designed, the version readout
// and where the factory file is found, the port controls, lamp and message
// line, on the simulated platform; and the Qt serial line through a real
// pseudo-terminal.
#include "meter_window_fixture.h"
#include "window_suites.h"

// Checks the meter window's controls against a design table, its start state and tab order, the
// version readout taken from the factory file, and the port chooser, lamp and message line. Most
// slots use window(), built on the simulated line platform with a scripted device model and
// scripted file dialogs. The pseudo-terminal slots use qtWindow() instead, which opens a real
// device through the Qt line platform; they wait on the lamp because the port is opened on another
// thread. Each slot gets fresh temporary folders and a window built on its first window() call,
// which reads the factory file, so files must be written or removed before that call.
class MeterWindowControlsTest : public QObject, public MeterWindowFixture {
    Q_OBJECT

private slots:
    // Each slot runs on a fresh fixture, so no window, port state or scripted dialog answer
    // carries over from the slot before.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // One row per control, keyed by object name; verifyDesignedControl reads the kind, caption,
    // parent name and geometry of the current row.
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
    void qtPortOpensAndClosesOnItsOwnThread();
    void chooserTextsOutsideCom1To8AreRefused_data();
    void chooserTextsOutsideCom1To8AreRefused();
    void typedDevicePathOpensThatDevice();
};

// Geometries are relative to the named parent, so a button inside Frame has coordinates within
// that group box, not within the window.
void MeterWindowControlsTest::controlsAsDesigned_data()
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
    // The lamp has no caption, so its row compares against an empty string.
    QTest::newRow("Shape1") << "toolbox::PortLamp" << "" << "Frame1" << QRect(8, 16, 17, 17);
    QTest::newRow("Txt_Name") << "QLineEdit" << "" << "ToolBox" << QRect(8, 192, 241, 25);
    QTest::newRow("StatusBar1") << "QStatusBar" << "" << "ToolBox" << QRect(0, 248, 257, 27);
    QTest::newRow("ProgressBar1") << "QProgressBar" << "" << "ToolBox" << QRect(8, 224, 241, 17);
}

void MeterWindowControlsTest::controlsAsDesigned()
{
    toolbox::testing::verifyDesignedControl(window());
}

void MeterWindowControlsTest::windowStartsAsDesigned()
{
    MeterWindow& w = window();
    // 3855 by 4125 twips.
    toolbox::testing::verifyFixedWindow(w, "Satellite Meter V2.0", QSize(257, 275));

    QComboBox* chooser = portChooser(w);
    QVERIFY(chooser->isEditable());
    // The chooser must start with exactly COM1 to COM8 in that order, while still accepting typed
    // text.
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    QCOMPARE(items, QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));

    // Red means closed; the open tests expect (0, 255, 255) once the line is open.
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
    QVERIFY(!m_sim->line.isOpen());
    auto* progress = w.findChild<QProgressBar*>("ProgressBar1");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    // Before anything is loaded, the window's image holds nothing but zero bytes.
    QVERIFY(std::all_of(w.image().begin(), w.image().end(), [](std::uint8_t b) { return b == 0; }));
}

void MeterWindowControlsTest::tabKeyFollowsDesignedOrder()
{
    MeterWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* messageLine = w.findChild<QLineEdit*>("Txt_Name");
    // Starting from the message line, the last control in the order, makes the first Tab wrap
    // round to Combo1.
    messageLine->setFocus();
    QSignalSpy saveAsClicks(button(w, "Command2"), &QPushButton::clicked);

    QStringList reached;
    // Ten presses, one for each control in the expected list, so the tenth returns focus to
    // Txt_Name and proves the cycle closes.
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
    // Space is pressed only once, on the single visit to Command2, so exactly one click is
    // expected.
    QCOMPARE(saveAsClicks.count(), 1);
    // Both buttons sit at x = 296, beyond the 257-pixel window width, yet the tab order still
    // reaches them.
    for (const char* name : {"Command2", "Command3"})
        QVERIFY(button(w, name)->geometry().left() >= w.width());
}

void MeterWindowControlsTest::versionReadout_data()
{
    // The window reads six version bytes at offset 33 and shows them as two uppercase hex digits
    // each after "Ver:".
    QTest::addColumn<QByteArray>("versionBytes");
    QTest::addColumn<int>("fileSize");  // -1: no file
    QTest::addColumn<QString>("readout");

    QTest::newRow("mixed") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 64128 << "Ver:12050A00FF01";
    QTest::newRow("halves") << QByteArray("\x0F\xF0\x0F\xF0\x0F\xF0", 6) << 64128 << "Ver:0FF00FF00FF0";
    QTest::newRow("zeros") << QByteArray(6, 0) << 64128 << "Ver:000000000000";
    // 33 + 6 = 39, the smallest file that holds all six version bytes.
    QTest::newRow("39 bytes are enough") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 39 << "Ver:12050A00FF01";
    // At 38 bytes only five version bytes fit, so the window reports the file as too short rather
    // than showing a partial version.
    QTest::newRow("38 bytes") << QByteArray("\x12\x05\x0A\x00\xFF\x01", 6) << 38 << "Ver: Tv3ovl.dll too short";
    QTest::newRow("missing") << QByteArray() << -1 << "Ver: Tv3ovl.dll missing";
}

void MeterWindowControlsTest::versionReadout()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(int, fileSize);
    QFETCH(QString, readout);

    // setUp has already written a full sample file, so it is removed first; the window is built
    // only at the window() call below, after this slot's file is in place.
    QFile::remove(programFile("Tv3ovl.dll"));
    if (fileSize >= 0) {
        // Bytes around the version differ from it, so a shifted read shows.
        QByteArray contents(fileSize, char(0xEE));
        // For the 38-byte row, fileSize - 33 = 5, so just the first five version bytes are written
        // and the file ends there.
        contents.replace(33, std::min<int>(6, fileSize - 33), versionBytes.left(fileSize - 33));
        QFile file(m_programDir->filePath("Tv3ovl.dll"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    auto* panel = window().findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>("Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->text(), readout);
}

void MeterWindowControlsTest::factoryFileInTheUserDataFolderServes()
{
    QFile::remove(programFile("Tv3ovl.dll"));
    QVERIFY(QDir().mkpath(programFile("user")));
    // With no file beside the program, the copy under the program folder's user subfolder is read
    // instead. It is filled with 0x5A so its bytes can be told from the sample's.
    QByteArray contents(64128, char(0x5A));
    contents.replace(33, 6, QByteArray("\x12\x05\x0A\x00\xFF\x01", 6));
    QFile file(programFile("user/Tv3ovl.dll"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    MeterWindow& w = window();
    QCOMPARE(w.findChild<QLabel*>("Panel1")->text(), QString("Ver:12050A00FF01"));

    // Restore sends the factory file to the device model, proving the user-folder file is used for
    // the transfer and not only for the readout.
    button(w, "Command1")->click();

    QCOMPARE(m_device->blocksAccepted(), 453);
    QCOMPARE(m_device->image().front(), std::uint8_t(0x5A));  // stored 5A is image 5A
}

// At start-up the window says where to put the file and offers to copy one
// there; a file too short is refused and nothing is written.
void MeterWindowControlsTest::factoryFileNowhereIsReportedWithBothPlaces()
{
    // The sample is kept in memory before it is moved away, so the copied file can later be
    // compared byte for byte.
    const toolbox::Bytes sample = toolbox::testing::readFile(programFile("Tv3ovl.dll").toStdString());
    QFile::rename(programFile("Tv3ovl.dll"), m_dataDir->filePath("Tv3ovl.dll"));
    // One byte short of the 64128 the window requires, which drives the "too short" message below.
    toolbox::testing::writeFile(m_dataDir->filePath("short.dll").toStdString(), toolbox::Bytes(64127, 0));
    MeterWindow& w = window();
    QCOMPARE(messageLine(w), "Tv3ovl.dll is missing: copy it to " + programFile("user") + "/ (or beside the program)");
    QPushButton* copy = button(w, "CopyFactoryFile");
    QVERIFY(!copy->isHidden());

    // With no factory file in either place, Restore must stop before sending anything on the line.
    button(w, "Command1")->click();

    QCOMPARE(messageLine(w), "Tv3ovl.dll missing: it is neither in " + m_programDir->path() + " nor in " +
                                 programFile("user"));
    QVERIFY(m_sim->line.sent().empty());

    // The scripted dialog answers one name per click: the short file for the first Copy click, the
    // real one for the second.
    m_dialogs.fileNames = {m_dataDir->filePath("short.dll"), m_dataDir->filePath("Tv3ovl.dll")};
    copy->click();
    QCOMPARE(messageLine(w), m_dataDir->filePath("short.dll") + " too short (64127 of 64128 bytes)");
    // A refused file must leave nothing at the destination.
    QVERIFY(!QFile::exists(programFile("user/Tv3ovl.dll")));
    copy->click();
    QCOMPARE(m_dialogs.asked.last(), QString("open|Copy Tv3ovl.dll...|Tv3ovl.dll|Tv3ovl.dll|All files|*"));
    QCOMPARE(messageLine(w), "Copied " + m_dataDir->filePath("Tv3ovl.dll") + " to " + programFile("user/Tv3ovl.dll"));
    QVERIFY(toolbox::testing::readFile(programFile("user/Tv3ovl.dll").toStdString()) == sample);
    QVERIFY(copy->isHidden());
    QCOMPARE(QDir(programFile("user")).entryList(QDir::Files), QStringList{"Tv3ovl.dll"});  // no temporary left

    // Once copied, the file serves Restore without building a new window.
    button(w, "Command1")->click();
    QCOMPARE(m_device->blocksAccepted(), 453);
}

void MeterWindowControlsTest::openAndCloseShowThePortOnTheLamp()
{
    MeterWindow& w = window();

    // The simulated line opens at once, so no waiting is needed, unlike the Qt platform slots.
    button(w, "Cmd_Open")->click();
    QVERIFY(m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(0, 255, 255));
    QCOMPARE(messageLine(w), QString());

    button(w, "Cmd_Close")->click();
    QVERIFY(!m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
}

void MeterWindowControlsTest::portThatCannotBeOpenedIsReported()
{
    // The simulated line now fails every open with this text, which the window is expected to
    // append after the port name.
    m_sim->line.failOpenWith("No such file or directory");
    MeterWindow& w = window();

    portChooser(w)->setEditText("COM2");
    button(w, "Cmd_Open")->click();

    QVERIFY(!m_sim->line.isOpen());
    QCOMPARE(lampColor(w), QColor(255, 0, 0));
    // Only the start and end are pinned; the device text between the parentheses is left open.
    QVERIFY2(messageLine(w).startsWith("Cannot open COM2 ("), qPrintable(messageLine(w)));
    QVERIFY2(messageLine(w).endsWith("): No such file or directory"), qPrintable(messageLine(w)));
}

void MeterWindowControlsTest::chooserShowsTheMachinesPortsAsTheyAreNow()
{
    MeterWindow& w = window();
    QComboBox* chooser = portChooser(w);
    // At start the simulated list offers /dev/ttyS0, shown as COM1 in both the item tooltip and
    // the chooser's own tooltip.
    QCOMPARE(chooser->itemData(0, Qt::ToolTipRole).toString(), QString("COM1 (/dev/ttyS0)"));
    QCOMPARE(chooser->toolTip(), QString("COM1 (/dev/ttyS0)"));

    // An adapter plugged in after start-up: found when the list opens, and
    // opened at the next click even without that.
    m_sim->portList.list = {{"/dev/ttyS0", "", false}, {"/dev/ttyUSB0", "FT232R USB UART", true}};
    // Clicking Open re-reads the list, so COM1 now opens the adapter even though the popup has not
    // been shown.
    button(w, "Cmd_Open")->click();
    QCOMPARE(w.chosenPort().device, std::string("/dev/ttyUSB0"));
    QCOMPARE(m_sim->line.openedPort()->device, std::string("/dev/ttyUSB0"));
    chooser->showPopup();
    // The entry flagged true is ranked first and becomes COM1, pushing /dev/ttyS0 to COM2; COM3,
    // absent from the list, still shows /dev/ttyS2.
    QCOMPARE(chooser->itemData(0, Qt::ToolTipRole).toString(), QString("COM1 (/dev/ttyUSB0, FT232R USB UART)"));
    QCOMPARE(chooser->itemData(1, Qt::ToolTipRole).toString(), QString("COM2 (/dev/ttyS0)"));
    QCOMPARE(chooser->itemData(2, Qt::ToolTipRole).toString(), QString("COM3 (/dev/ttyS2)"));
    QCOMPARE(chooser->toolTip(), QString("COM1 (/dev/ttyUSB0, FT232R USB UART)"));
    chooser->hidePopup();
}

void MeterWindowControlsTest::transfersRefuseAChooserTextThatNamesNoPort()
{
    writeSampleFactoryFile();
    MeterWindow& w = window();
    // The plan file and the factory file are both on hand, so the port text is what the transfers
    // stop on.
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    portChooser(w)->setEditText("COM9");

    // Start and Restore must each give the same refusal.
    for (const char* name : {"Cmd_Down", "Command1"}) {
        button(w, name)->click();
        QCOMPARE(messageLine(w), QString("\"COM9\" is not a port here: choose COM1 to COM8 or type a device such "
                                         "as /dev/ttyUSB0"));
    }
    QVERIFY(m_sim->line.sent().empty());
    // The refusal comes before any open attempt, not after a failed one.
    QCOMPARE(m_sim->line.timesOpened(), 0);
    QCOMPARE(m_device->transfersStarted(), 0);
}

// A message wider than the line wraps and the line grows down, the controls
// below it moving with the window's bottom edge; a short one puts all back.
void MeterWindowControlsTest::messageLineGrowsForALongMessageAndShrinksBack()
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
    // Wider than two line widths, so the wrapped text needs at least three lines, which is checked
    // below.
    QVERIFY(w.fontMetrics().horizontalAdvance(message) > 2 * line->width());

    w.showMessage(message.toStdString());

    QCOMPARE(line->text(), message);
    QCOMPARE(line->toolTip(), message);
    QVERIFY(!wrapped->isHidden());
    QCOMPARE(wrapped->text(), message);
    QVERIFY(wrapped->height() >= 3 * line->fontMetrics().height());
    const int grown = line->height() - designedLine.height();
    QVERIFY(grown > line->fontMetrics().height());
    // Only the line's bottom edge moves; its top, left and width stay as designed.
    QCOMPARE(line->geometry(), designedLine.adjusted(0, 0, 0, grown));
    QCOMPARE(bar->pos(), barPlace + QPoint(0, grown));
    QCOMPARE(status->pos(), statusPlace + QPoint(0, grown));
    QCOMPARE(w.size(), designedSize + QSize(0, grown));
    // Controls above the message line keep their place.
    QCOMPARE(w.findChild<QGroupBox*>("Frame2")->pos(), restorePlace);

    // A short message fits on one line, so everything returns to its designed geometry.
    w.showMessage("25");

    QVERIFY(wrapped->isHidden());
    QCOMPARE(line->geometry(), designedLine);
    QCOMPARE(bar->pos(), barPlace);
    QCOMPARE(status->pos(), statusPlace);
    QCOMPARE(w.size(), designedSize);
}

void MeterWindowControlsTest::qtPortOpensAndClosesOnItsOwnThread()
{
    REQUIRE_PTY();
    // qtWindow maps port 1 to the pseudo-terminal, so the default COM1 text opens it.
    MeterWindow& w = qtWindow();

    // The line's thread opens the port; the lamp says so when it has.
    button(w, "Cmd_Open")->click();
    // The message line is printed on failure, so a timeout shows why the open failed.
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));
    QCOMPARE(messageLine(w), QString());

    button(w, "Cmd_Close")->click();
    QVERIFY(QTest::qWaitFor([&] { return lampColor(w) == QColor(255, 0, 0); }, 5000));
    // Opening and closing send nothing.
    QVERIFY(pty().read(200).empty());
}

void MeterWindowControlsTest::chooserTextsOutsideCom1To8AreRefused_data()
{
    // Only the exact texts COM1 to COM8, or a device path, are accepted; case, spacing, range and
    // emptiness are each tried once.
    QTest::addColumn<QString>("chooserText");
    QTest::newRow("lower case") << "com3";
    QTest::newRow("leading blank") << " COM3";
    QTest::newRow("beyond COM8") << "COM9";
    QTest::newRow("empty") << "";
}

void MeterWindowControlsTest::chooserTextsOutsideCom1To8AreRefused()
{
    QFETCH(QString, chooserText);
    REQUIRE_PTY();
    MeterWindow& w = qtWindow();
    button(w, "Cmd_Open")->click();
    // A port is opened first so the test can show that the refusal closes it.
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));

    // A text that names no port closes the port that was open: it is not
    // the one the user now chooses.
    portChooser(w)->setEditText(chooserText);
    const QString refusal =
        "\"" + chooserText + "\" is not a port here: choose COM1 to COM8 or type a device such as /dev/ttyUSB0";
    // The chooser's tooltip shows the refusal as soon as the text is set, before any click.
    QCOMPARE(portChooser(w)->toolTip(), refusal);
    button(w, "Cmd_Open")->click();
    QVERIFY(QTest::qWaitFor([&] { return lampColor(w) == QColor(255, 0, 0); }, 5000));
    QCOMPARE(messageLine(w), refusal);
}

void MeterWindowControlsTest::typedDevicePathOpensThatDevice()
{
    REQUIRE_PTY();
    MeterWindow& w = qtWindow();
    // A typed path bypasses the COM numbering and is used as the device name as it stands.
    portChooser(w)->setEditText(pty().slavePath());
    QCOMPARE(portChooser(w)->toolTip(), pty().slavePath());
    // The box shows the path's start, not its end.
    QCOMPARE(portChooser(w)->lineEdit()->cursorPosition(), 0);
    button(w, "Cmd_Open")->click();
    QVERIFY2(QTest::qWaitFor([&] { return lampColor(w) == QColor(0, 255, 255); }, 5000), qPrintable(messageLine(w)));
    // The chosen port's device is the typed path itself, not a COM mapping of it.
    QCOMPARE(w.chosenPort().device, pty().slavePath().toStdString());
}

// Runs every slot with the given arguments and returns QTest's result, nonzero when any check
// failed.
int runMeterWindowControlsTests(int argc, char** argv)
{
    MeterWindowControlsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "meter_window_controls_test.moc"
