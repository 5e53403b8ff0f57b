// SPDX-License-Identifier: GPL-3.0-or-later
// The finder tool's main window on the simulated platform: its controls as
// designed, the import through the file dialog, the receive log, the three
// save buttons and "Download" from "Plan.xls" and "qkovl.dat" to the device.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "finder/download_workbook.h"
#include "finder/plan_workbook_writer.h"
#include "finder/window/finder_window.h"
#include "designed_controls.h"
#include "finder_fixtures.h"
#include "scripted_dialogs.h"
#include "sim/device_model.h"
#include "sim_line_platform.h"
#include "ui/port_lamp.h"
#include "ui/qt_user_dialogs.h"
#include "window_suites.h"

using toolbox::Bytes;
using toolbox::finder::FinderWindow;
using toolbox::PortLamp;
using toolbox::SimMicros;
using toolbox::testing::ScriptedDialogs;

namespace {

// FINDER_FIXTURES_DIR is a string literal that is joined with "/" at compile time.
QString fixture(const char* name)
{
    return QStringLiteral(FINDER_FIXTURES_DIR "/") + name;
}

// Lets device and handshake bytes be compared with QFile contents as QByteArray.
QByteArray bytes(const Bytes& values)
{
    return QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size()));
}

// A missing or unreadable file reads as an empty array, the same as an empty file. The tests rely
// on this when they compare against QByteArray().
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure, QVERIFY and QCOMPARE return only from this helper. The failure is still recorded,
// but the calling test goes on.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

// The entry of row2_only.xls (19.2, E, TEST, 11778, V, 27500, 9750) in its
// three written forms.
const QByteArray ExampleRecord = bytes({0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                                        0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                        0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26});
// The same entry as a text listing line: 19.2 is written as 192, the name is padded to 20
// characters, and the line ends in CR LF.
const QByteArray ExampleTextLine = "192,    'E', \"TEST                \" , 11778, 'V', 27500,  9750, \r\n";
// The C listing adds two 0xff fields between the name and the frequency.
const QByteArray ExampleCLine = "192,    'E',\"TEST                \",  0xff, 0xff, 11778, 'V',27500,  9750, \r\n";

// A device image file of the full size whose bytes are never 0 and differ
// from their neighbours.
QByteArray deviceImageFile()
{
    // o % 251 + 1 runs from 1 to 251, so no byte is 0. At each wrap, byte 250 is 251 and byte 251
    // is 1, so neighbours still differ.
    QByteArray image(64000, 0);
    for (int o = 0; o < image.size(); ++o)
        image[o] = char(o % 251 + 1);
    return image;
}

// The simulated device's handshake answer, worked out: (k * 7 + 3) & 0xFF.
QByteArray handshakeAnswer()
{
    QByteArray answer(512, 0);
    for (int k = 0; k < answer.size(); ++k)
        answer[k] = char((k * 7 + 3) & 0xFF);
    return answer;
}

// The image file with the plan of row2_only.xls patched in: the record at
// 1150, the rest of the plan area (up to 8382) and the byte after it zero.
QByteArray deviceImageWithExamplePlan()
{
    QByteArray image = deviceImageFile();
    // The 32-byte record fills offsets 1150 to 1181.
    image.replace(1150, 32, ExampleRecord);
    // Zeroes the 8384 - 1182 = 7202 bytes from 1182 to 8383.
    image.replace(1182, 8384 - 1182, QByteArray(8384 - 1182, 0));
    return image;
}

}  // namespace

// QTest runs each private slot as a test, with init before it and cleanup after it. A slot ending
// in _data supplies the rows for the slot of the same name, which then runs once per row.
class FinderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void windowStartsAsDesigned();
    void tabKeyFollowsDesignedOrder();

    void importPlan_data();
    void importPlan();
    void cancelledImportEmptiesThePlanAndKeepsTheMessage();
    void importPlanReadsTheDeviceImagesPlan_data();
    void importPlanReadsTheDeviceImagesPlan();

    void clrEmptiesOnlyTheLog();

    void saveButtonsBeforeAnyImportWriteNoEntries_data();
    void saveButtonsBeforeAnyImportWriteNoEntries();
    void saveButtonsWriteTheImportedPlan_data();
    void saveButtonsWriteTheImportedPlan();
    void saveButtonsReportAFileThatCannotBeWritten_data();
    void saveButtonsReportAFileThatCannotBeWritten();
    void listingsSayWhenTheWorkingFolderIsGone();
    void saveButtonsRefuseAfterARefusedImport_data();
    void saveButtonsRefuseAfterARefusedImport();

    void downloadStopsAtTheFirstStepThatFails_data();
    void downloadStopsAtTheFirstStepThatFails();
    void downloadSendsTheDeviceImageWithThePlan();
    void downloadSendsTheWorkbookImportedLast();
    void downloadAsksAboutAWrongIntermediateFrequency_data();
    void downloadAsksAboutAWrongIntermediateFrequency();
    void filesInTheUserDataFolderServeWhenNoneAreBesideTheProgram();
    void downloadTakesTheOnePlanXlsxOrOds_data();
    void downloadTakesTheOnePlanXlsxOrOds();
    void dialogFiltersReachQtAsNameFilters_data();
    void dialogFiltersReachQtAsNameFilters();
    void clrWorksWhileADownloadRuns();

private:
    // The window is built on first use, not in init, so a test can place files, queue dialog
    // answers or replace the device model before the window exists.
    FinderWindow& window();
    QLineEdit* text1() { return window().findChild<QLineEdit*>("Text1"); }
    QPlainTextEdit* text3() { return window().findChild<QPlainTextEdit*>("Text3"); }
    QPushButton* button(const char* name) { return window().findChild<QPushButton*>(name); }
    QString programFile(const char* name) const { return m_programDir->filePath(name); }
    // Beside the program, and a user data folder that the tests leave empty
    // unless they say otherwise.
    toolbox::DataFolders folders() const
    {
        // The user folder is "user" inside the program directory. It is not created here; tests
        // that need it make it themselves.
        return {m_programDir->path().toStdString(), m_programDir->filePath("user").toStdString()};
    }
    QString workFile(const char* name) const { return m_workDir->filePath(name); }
    // Imports a fixture workbook through "ImportPlan" and its dialog.
    void importThroughDialog(const QString& workbook);
    // Runs `action` at the given virtual time, from inside the window's waits.
    void at(SimMicros when, std::function<void()> action) { m_sim->clock.schedule(when, std::move(action)); }

    std::unique_ptr<QTemporaryDir> m_programDir;
    // Relative files such as Plan.txt and Plan.C land here.
    std::unique_ptr<QTemporaryDir> m_workDir;  // the current directory meanwhile
    QString m_previousDir;
    // The simulated line holds a raw pointer to this model, so it must outlive m_sim.
    std::unique_ptr<toolbox::DeviceModel> m_device;
    std::unique_ptr<toolbox::testing::SimLinePlatform> m_sim;
    // Reassigned in init, so no queued answers or recorded questions carry over between tests.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<FinderWindow> m_window;
};

void FinderWindowTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    m_workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid() && m_workDir->isValid());
    m_previousDir = QDir::currentPath();
    // Makes the working directory current before any window exists, so every file written by name
    // goes there.
    QVERIFY(QDir::setCurrent(m_workDir->path()));
    // A fresh, fault-free device per test. A test may replace it with a faulty model before the
    // first click.
    m_device = std::make_unique<toolbox::DeviceModel>();
    m_sim = std::make_unique<toolbox::testing::SimLinePlatform>(m_device.get());
    m_dialogs = ScriptedDialogs();
}

void FinderWindowTest::cleanup()
{
    // The window goes first, before the platform, dialogs and directories it was built with.
    m_window.reset();
    // The previous directory is restored before the temporary directory that was current is
    // removed.
    QDir::setCurrent(m_previousDir);
    m_workDir.reset();
    m_programDir.reset();
    // The platform holds a pointer to the device, so it is destroyed before the device.
    m_sim.reset();
    m_device.reset();
}

FinderWindow& FinderWindowTest::window()
{
    if (!m_window)
        m_window =
            std::make_unique<FinderWindow>(m_sim->platform(), m_dialogs, folders(), toolbox::testing::BuiltReader);
    return *m_window;
}

void FinderWindowTest::importThroughDialog(const QString& workbook)
{
    // The scripted dialog hands this name back to "ImportPlan" (Command6). An empty name acts as a
    // cancelled dialog.
    m_dialogs.fileNames.push_back(workbook);
    button("Command6")->click();
}

void FinderWindowTest::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");

    // Pixels: the designed twips divided by 15, rounded (the plan buttons'
    // 380 twips high come to 25 pixels, Combo1's 300 to 20).
    QTest::newRow("Frame1") << "QGroupBox" << "Download Firmware" << "ToolBox" << QRect(8, 16, 305, 57);
    // The lamp is a custom PortLamp widget, so its kind is the full class name. A parent of
    // "ToolBox" means the window itself.
    QTest::newRow("Shape1") << "toolbox::PortLamp" << "" << "Frame1" << QRect(8, 16, 17, 25);
    QTest::newRow("Combo1") << "QComboBox" << "COM1" << "Frame1" << QRect(32, 16, 65, 20);
    QTest::newRow("Command10") << "QPushButton" << "Open" << "Frame1" << QRect(112, 16, 73, 25);
    QTest::newRow("Command9") << "QPushButton" << "Close" << "Frame1" << QRect(192, 16, 73, 25);
    QTest::newRow("Frame") << "QGroupBox" << "Satelliter Finder Plan" << "ToolBox" << QRect(8, 80, 303, 63);
    QTest::newRow("Command6") << "QPushButton" << "ImportPlan" << "Frame" << QRect(8, 24, 91, 25);
    QTest::newRow("Command1") << "QPushButton" << "Save as Text" << "Frame" << QRect(104, 24, 91, 25);
    QTest::newRow("Command4") << "QPushButton" << "Download" << "Frame" << QRect(200, 24, 91, 25);
    QTest::newRow("Text1") << "QLineEdit" << "" << "ToolBox" << QRect(8, 152, 305, 25);
    QTest::newRow("ProgressBar1") << "QProgressBar" << "" << "ToolBox" << QRect(8, 184, 305, 17);
    QTest::newRow("Command7") << "QPushButton" << "Save as C" << "ToolBox" << QRect(152, 208, 65, 25);
    QTest::newRow("Command2") << "QPushButton" << "Save as bin" << "ToolBox" << QRect(224, 208, 89, 25);
    QTest::newRow("StatusBar1") << "QStatusBar" << "" << "ToolBox" << QRect(0, 241, 320, 27);
    // Outside the 320 x 268 client area.
    QTest::newRow("Text3") << "QPlainTextEdit" << "" << "ToolBox" << QRect(352, 24, 233, 145);
    QTest::newRow("Command3") << "QPushButton" << "CLR" << "ToolBox" << QRect(400, 176, 57, 25);
}

void FinderWindowTest::controlsAsDesigned()
{
    // QTest runs this once per row of controlsAsDesigned_data.
    toolbox::testing::verifyDesignedControl(window());
}

void FinderWindowTest::windowStartsAsDesigned()
{
    FinderWindow& w = window();
    // 4800 by 4020 twips.
    toolbox::testing::verifyFixedWindow(w, "Satellite Finder", QSize(320, 268));
    // The two lower save buttons lie within the 320 x 268 client area.
    for (const char* name : {"Command7", "Command2"})
        QVERIFY2(w.rect().contains(w.findChild<QWidget*>(name)->geometry()), name);
    // Text3 (left 352) and CLR (left 400) start at or beyond the client width of 320.
    for (const char* name : {"Text3", "Command3"}) {
        const QRect placed = w.findChild<QWidget*>(name)->geometry();
        QVERIFY2(placed.left() >= w.width() || placed.top() >= w.height(), name);
    }

    auto* chooser = w.findChild<QComboBox*>("Combo1");
    QVERIFY(chooser->isEditable());
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    // The port chooser is editable and always offers COM1 to COM8, whatever ports the machine has.
    QCOMPARE(items, QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    // The lamp is red and the line closed before any port is opened.
    QCOMPARE(w.findChild<PortLamp*>("Shape1")->color(), QColor(255, 0, 0));
    QVERIFY(!m_sim->line.isOpen());

    auto* progress = w.findChild<QProgressBar*>("ProgressBar1");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);
    QStringList panels;
    for (const QLabel* panel : w.findChild<QStatusBar*>("StatusBar1")->findChildren<QLabel*>())
        panels << panel->objectName() + "=" + panel->text();
    // Both status panels exist and start empty.
    QCOMPARE(panels, QStringList({"Panel1=", "Panel2="}));
    QCOMPARE(int(w.plan().channels.size()), 0);
}

void FinderWindowTest::tabKeyFollowsDesignedOrder()
{
    FinderWindow& w = window();
    w.show();
    // Keyboard focus moves only within the active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    button("Command6")->setFocus();

    QStringList reached;
    // Eleven presses visit every control in the tab chain once and wrap back to Command6, where
    // focus started.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        reached << focused->objectName();
        // The keyboard works "Save as C" too.
        if (focused->objectName() == "Command7")
            QTest::keyClick(focused, Qt::Key_Space);
    }
    QCOMPARE(reached, QStringList({"Command1", "Command4", "Command7", "Command9", "Command10", "Combo1", "Text1",
                                   "Command2", "Text3", "Command3", "Command6"}));
    // Pressing Space on "Save as C" during the walk wrote Plan.C into the working directory.
    QVERIFY(QFile::exists(workFile("Plan.C")));
    // Saving a listing puts nothing into the receive log.
    QCOMPARE(text3()->toPlainText(), QString());
}

void FinderWindowTest::importPlan_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QString>("copiedAs");  // a name in the current directory, or none
    QTest::addColumn<int>("planCount");
    QTest::addColumn<QString>("message");  // %1: the chosen workbook's path

    QTest::newRow("one entry") << fixture("row2_only.xls") << "" << 1 << " %1";
    QTest::newRow("three entries") << fixture("rows2to4.xls") << "" << 3 << " %1";
    // The copy gets a name with non-ASCII letters, so the path goes through the dialog and the
    // reader in Unicode.
    QTest::newRow("name beyond ASCII") << fixture("rows2to4.xls") << "Pläne für 13°E.xls" << 3 << " %1";
    QTest::newRow("not a workbook") << fixture("not_a_workbook.xls") << "" << 0
                                    << "Cannot open %1: not an Excel 97-2003 workbook (.xls)";
    // The sheet opens, but the first entry row already lacks its W/E column, so no entry is taken.
    QTest::newRow("empty sheet") << fixture("empty_sheet.xls") << "" << 0 << "Row 2, column C (W/E) is empty";
    QTest::newRow("missing") << fixture("no_such.xls") << "" << 0 << "Cannot open %1: no such file";
}

void FinderWindowTest::importPlan()
{
    QFETCH(QString, workbook);
    QFETCH(QString, copiedAs);
    QFETCH(int, planCount);
    QFETCH(QString, message);
    if (!copiedAs.isEmpty()) {
        // The import then reads from the copy in the working directory.
        QVERIFY(QFile::copy(workbook, m_workDir->filePath(copiedAs)));
        workbook = m_workDir->filePath(copiedAs);
    }

    importThroughDialog(workbook);

    // The filter reaches the dialog as description|pattern pairs, each followed by a bar. The last
    // pair also lets device images (.dat, .bin) be chosen.
    QCOMPARE(m_dialogs.asked, QStringList({"open|Open Plan|Workbooks (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|"
                                           "Excel 97-2003 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx|"
                                           "OpenDocument (*.ods)|*.ods|Device images (*.dat;*.bin)|*.dat;*.bin|"}));
    QCOMPARE(int(window().plan().channels.size()), planCount);
    // A successful import shows a space followed by the path. Failures substitute the path for %1.
    QCOMPARE(text1()->text(), QString(message).replace("%1", workbook));
    // An import leaves the progress bar at 0.
    QCOMPARE(window().findChild<QProgressBar*>("ProgressBar1")->value(), 0);
}

void FinderWindowTest::cancelledImportEmptiesThePlanAndKeepsTheMessage()
{
    importThroughDialog(fixture("rows2to4.xls"));
    QCOMPARE(int(window().plan().channels.size()), 3);

    // An empty queued name makes the dialog return an empty string.
    importThroughDialog(QString());  // cancelled

    QCOMPARE(m_dialogs.asked.size(), 2);
    QCOMPARE(int(window().plan().channels.size()), 0);
    // The earlier success message stays, even though the plan is now empty.
    QCOMPARE(text1()->text(), " " + fixture("rows2to4.xls"));
    // The emptied plan is what the save buttons write.
    button("Command1")->click();
    // Zero entries give a zero-byte listing.
    QCOMPARE(readFile(workFile("Plan.txt")), QByteArray());
}

// "CLR" empties the log of the device's answers and nothing else; the next
// download's answers fill it again from empty.
void FinderWindowTest::clrEmptiesOnlyTheLog()
{
    FinderWindow& w = window();
    // "Download" reads Plan.xls and qkovl.dat from the program directory.
    QVERIFY(QFile::copy(fixture("row2_only.xls"), programFile("Plan.xls")));
    writeFile(programFile("qkovl.dat"), deviceImageFile());
    button("Command4")->click();
    // Each of the 453 blocks is answered with 6 and logged as "6 ".
    QCOMPARE(text3()->toPlainText(), QString("6 ").repeated(453));
    // A value that CLR must leave alone.
    w.setProgress(42);
    // Taken after the download wrote its files, so the comparison below shows that CLR adds or
    // removes nothing there.
    const QStringList programFiles = QDir(m_programDir->path()).entryList(QDir::Files);

    button("Command3")->click();

    QCOMPARE(text3()->toPlainText(), QString());
    QCOMPARE(text1()->text(), QString(" End "));
    QCOMPARE(int(w.plan().channels.size()), 1);
    QCOMPARE(w.findChild<QProgressBar*>("ProgressBar1")->value(), 42);
    // Neither the download nor CLR writes into the working directory.
    QCOMPARE(QDir(m_workDir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files), programFiles);

    button("Command4")->click();
    // The log holds one "6 " per block of this download only, not 906 entries.
    QCOMPARE(text3()->toPlainText(), QString("6 ").repeated(453));
}

// The save buttons: which one, where its file lands, and what the plan of
// row2_only.xls gives.
static void saveButtonColumns()
{
    // For each row, the file name is looked up in the chosen folder. The other folder must stay
    // without files.
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<bool>("besideProgram");  // else in the current directory
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("examplePlan");

    QTest::newRow("Save as Text") << "Command1" << false << "Plan.txt" << ExampleTextLine;
    QTest::newRow("Save as C") << "Command7" << false << "Plan.C" << ExampleCLine;
    // The binary form is exactly the 32-byte record, written beside the program.
    QTest::newRow("Save as bin") << "Command2" << true << "Plan.bin" << ExampleRecord;
}

void FinderWindowTest::importPlanReadsTheDeviceImagesPlan_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // after the file's path; empty: "1 entry from" before it

    QTest::newRow("Plan.bin") << "Plan.bin" << ExampleRecord << "";
    QTest::newRow("qkovl.dat") << "qkovl.dat" << deviceImageWithExamplePlan() << "";
    QByteArray noRecord = ExampleRecord;
    // Offset 23 must be 0x00 in a channel record, so this copy is refused as slot 1.
    noRecord[23] = 0x01;
    QTest::newRow("refused slot") << "Plan.bin" << noRecord
                                  << ", slot 1: byte 23 is 0x01, a channel record has 0x00 there";
    // A 60000-byte zero file is taken for the meter's image, and the import refuses it with a
    // pointer to the conversion command.
    QTest::newRow("meter image") << "temp.dat" << QByteArray(60000, 0)
                                 << " is a meter image: this tool reads the finder's images (qkovl.dat, Plan.bin); "
                                    "toolbox plan from-image turns it into a plan of this tool";
}

void FinderWindowTest::importPlanReadsTheDeviceImagesPlan()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // The images sit in a "device" subfolder, apart from the program's own qkovl.dat, which must
    // stay unchanged.
    QVERIFY(QDir().mkpath(workFile("device")));
    const QString image = workFile(qPrintable("device/" + name));
    writeFile(image, file);
    writeFile(programFile("qkovl.dat"), deviceImageFile());

    importThroughDialog(image);

    // A refused import leaves an empty plan, and the save buttons then refuse to write.
    if (!message.isEmpty()) {
        QCOMPARE(text1()->text(), image + message);
        QCOMPARE(int(window().plan().channels.size()), 0);
        button("Command1")->click();
        QCOMPARE(text1()->text(), QString("Plan.txt not written: the last import was refused"));
        return;
    }
    // A device image import reports its entry count before the path, not the leading space a
    // workbook import shows.
    QCOMPARE(text1()->text(), "1 entry from " + image);
    QCOMPARE(int(window().plan().channels.size()), 1);
    button("Command1")->click();
    QCOMPARE(readFile(workFile("Plan.txt")), ExampleTextLine);

    // "Download" imports a workbook again: it sends nothing and says so.
    button("Command4")->click();
    QCOMPARE(text1()->text(), "Nothing was sent: Download sends a workbook, and the plan comes from " + image +
                                  "; import a workbook first");
    // No transfer starts, and qkovl.dat keeps its bytes.
    QCOMPARE(m_device->transfersStarted(), 0);
    QCOMPARE(readFile(programFile("qkovl.dat")), deviceImageFile());
}

void FinderWindowTest::saveButtonsBeforeAnyImportWriteNoEntries_data()
{
    saveButtonColumns();
}

void FinderWindowTest::saveButtonsBeforeAnyImportWriteNoEntries()
{
    QFETCH(QString, buttonName);
    QFETCH(bool, besideProgram);
    QFETCH(QString, fileName);

    // qPrintable's pointer lives only to the end of this full expression; button() uses it at
    // once.
    button(qPrintable(buttonName))->click();

    QDir written(besideProgram ? m_programDir->path() : m_workDir->path());
    QDir other(besideProgram ? m_workDir->path() : m_programDir->path());
    QCOMPARE(written.entryList(QDir::Files), QStringList{fileName});
    // With no import yet, each listing is an empty file.
    QCOMPARE(readFile(written.filePath(fileName)), QByteArray());
    QCOMPARE(other.entryList(QDir::Files), QStringList());
    QCOMPARE(text1()->text(), "Wrote " + written.filePath(fileName));
}

void FinderWindowTest::saveButtonsWriteTheImportedPlan_data()
{
    saveButtonColumns();
}

void FinderWindowTest::saveButtonsWriteTheImportedPlan()
{
    QFETCH(QString, buttonName);
    QFETCH(bool, besideProgram);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, examplePlan);
    // The listings replace an earlier, longer file.
    const QString path = (besideProgram ? m_programDir->path() : m_workDir->path()) + "/" + fileName;
    if (!besideProgram)
        writeFile(path, QByteArray(500, 'x'));
    importThroughDialog(fixture("row2_only.xls"));

    button(qPrintable(buttonName))->click();

    QCOMPARE(readFile(path), examplePlan);
    QCOMPARE(text1()->text(), "Wrote " + path);
}

void FinderWindowTest::saveButtonsReportAFileThatCannotBeWritten_data()
{
    saveButtonColumns();
}

void FinderWindowTest::saveButtonsReportAFileThatCannotBeWritten()
{
    QFETCH(QString, buttonName);
    QFETCH(bool, besideProgram);
    QFETCH(QString, fileName);
    // A directory of the file's name stands in the way.
    const QString path = (besideProgram ? m_programDir->path() : m_workDir->path()) + "/" + fileName;
    // A directory with the file's name makes the open fail. Only the prefix is compared, because
    // the reason after ": " comes from the system.
    QVERIFY(QDir().mkdir(path));
    importThroughDialog(fixture("row2_only.xls"));

    button(qPrintable(buttonName))->click();

    QVERIFY2(text1()->text().startsWith("cannot write " + path + ": "), qPrintable(text1()->text()));
}

// The working folder removed while the program runs has no path: the
// listings say so instead of ending the program.
void FinderWindowTest::listingsSayWhenTheWorkingFolderIsGone()
{
    importThroughDialog(fixture("row2_only.xls"));
    // Removes the directory that is still current, so the program's relative paths have no folder
    // to resolve to.
    QVERIFY(QDir(m_workDir->path()).removeRecursively());
    // Only the two listings that go into the working folder are checked. The binary file goes
    // beside the program.
    for (const auto& [buttonName, fileName] : {std::pair{"Command1", "Plan.txt"}, std::pair{"Command7", "Plan.C"}}) {
        button(buttonName)->click();
        QCOMPARE(text1()->text(), QString("Cannot write %1: the working folder is gone (No such file or directory)")
                                      .arg(fileName));
    }
}

void FinderWindowTest::saveButtonsRefuseAfterARefusedImport_data()
{
    saveButtonColumns();
}

// The rows read before the fault are not the workbook's plan.
void FinderWindowTest::saveButtonsRefuseAfterARefusedImport()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, fileName);
    importThroughDialog(fixture("row2_only.xls"));
    // The second workbook fails at row 2. The failure replaces the plan of the first import with a
    // refusal.
    importThroughDialog(fixture("empty_sheet.xls"));

    button(qPrintable(buttonName))->click();

    QCOMPARE(text1()->text(), fileName + " not written: the last import was refused");
    // Neither folder gets a file.
    QCOMPARE(QDir(m_workDir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files), QStringList());
}

void FinderWindowTest::downloadStopsAtTheFirstStepThatFails_data()
{
    QTest::addColumn<QString>("planWorkbook");  // copied to Plan.xls; empty: none
    QTest::addColumn<int>("imageSize");         // qkovl.dat; -1: none
    QTest::addColumn<QString>("message");       // %1: the program's directory

    const QString row2 = fixture("row2_only.xls");
    // Plan.xls is checked first. Without it, the message names the other two workbook forms that
    // are accepted.
    QTest::newRow("no Plan.xls") << QString() << 64000
                                 << "Cannot open %1/Plan.xls: no such file; choose a workbook (.xls, .xlsx or .ods) "
                                    "with ImportPlan, or put the plan there as Plan.xls, Plan.xlsx or Plan.ods";
    QTest::newRow("Plan.xls without entries") << fixture("empty_sheet.xls") << 64000
                                              << "Row 2, column C (W/E) is empty";
    // The finder stores a frequency in at most 32767, so 40000 is refused before anything is sent.
    QTest::newRow("frequency above 32767")
        << fixture("frequency_above_32767.xls") << 64000
        << "Row 2: frequency 40000 cannot be stored; the finder takes at most 32767";
    // 227 entries are one more than the 226 slots.
    QTest::newRow("227 entries") << fixture("entries_227.xls") << 64000
                                 << "The plan has 227 entries; the finder holds 226";
    // Both %1 stand for the program directory: neither it nor its user folder holds qkovl.dat.
    QTest::newRow("no qkovl.dat") << row2 << -1 << "qkovl.dat missing: it is neither in %1 nor in %1/user";
    // One byte short of the 64000 an image needs.
    QTest::newRow("short qkovl.dat") << row2 << 63999
                                     << "Cannot build the device image: qkovl.dat too short (63999 of 64000 bytes)";
}

void FinderWindowTest::downloadStopsAtTheFirstStepThatFails()
{
    QFETCH(QString, planWorkbook);
    QFETCH(int, imageSize);
    QFETCH(QString, message);
    if (!planWorkbook.isEmpty())
        QVERIFY(QFile::copy(planWorkbook, programFile("Plan.xls")));
    // imageSize -1 gives an empty array. This matches readFile on the missing file at the end of
    // the test.
    const QByteArray image = deviceImageFile().left(std::max(imageSize, 0));
    if (imageSize >= 0)
        writeFile(programFile("qkovl.dat"), image);

    button("Command4")->click();

    QCOMPARE(text1()->text(), QString(message).replace("%1", m_programDir->path()));
    // A failing step stops the download before the port opens or a byte goes out.
    QVERIFY(m_sim->line.sent().empty());
    QVERIFY(!m_sim->line.isOpen());
    QCOMPARE(m_device->transfersStarted(), 0);
    // The device image file is neither created, removed nor altered.
    QCOMPARE(QFile::exists(programFile("qkovl.dat")), imageSize >= 0);
    QCOMPARE(readFile(programFile("qkovl.dat")), image);
}

void FinderWindowTest::downloadSendsTheDeviceImageWithThePlan()
{
    // The device answers block 1 with 0x15 0x06 in one go: the last byte
    // counts, so the block is taken as acknowledged.
    toolbox::DeviceFaults faults;
    // Block 1 gets the mixed 0x15 0x06 answer, and mixedAckLast makes the final 0x06 the one that
    // counts.
    faults.mixedAnswerBlock = 1;
    faults.mixedAckLast = true;
    *m_device = toolbox::DeviceModel(faults);
    QVERIFY(QFile::copy(fixture("row2_only.xls"), programFile("Plan.xls")));
    writeFile(programFile("qkovl.dat"), deviceImageFile());

    button("Command4")->click();

    QCOMPARE(text1()->text(), QString(" End "));
    QCOMPARE(int(window().plan().channels.size()), 1);
    QVERIFY(m_device->finished());
    // Block 1 was accepted exactly once, so the mixed answer caused no resend.
    QCOMPARE(m_device->blocksAccepted(), 453);
    QCOMPARE(m_device->timesReceived(1), 1);
    // The device holds only what was sent: 453 blocks of 128 bytes, 57984 bytes, not the file's
    // 64000.
    QByteArray expected = deviceImageWithExamplePlan().left(57984);
    // Offset 57344 = 448 * 128, so blocks 449 to 452 carry the 512-byte answer the device gave to
    // the start byte.
    expected.replace(57344, 512, handshakeAnswer());
    QCOMPARE(bytes(m_device->image()), expected);

    // The file keeps its own bytes in the reply region.
    QCOMPARE(readFile(programFile("qkovl.dat")), deviceImageWithExamplePlan());
    // The download also writes the plan's record as Plan.bin beside the program.
    QCOMPARE(readFile(programFile("Plan.bin")), ExampleRecord);
    // The mixed answer of block 1 is logged as both its bytes in hex, "15 6", followed by 452
    // single 6s.
    QCOMPARE(text3()->toPlainText(), "15 6 " + QString("6 ").repeated(452));
    QVERIFY(!m_sim->line.isOpen());
    // After the download the port is closed and progress is back at 0.
    QCOMPARE(window().findChild<QProgressBar*>("ProgressBar1")->value(), 0);
}

// "ImportPlan" chose the plan: "Download" sends that workbook, not Plan.xls.
void FinderWindowTest::downloadSendsTheWorkbookImportedLast()
{
    // Plan.xls holds three entries, but the last import chose the one-entry workbook.
    QVERIFY(QFile::copy(fixture("rows2to4.xls"), programFile("Plan.xls")));
    writeFile(programFile("qkovl.dat"), deviceImageFile());
    importThroughDialog(fixture("rows2to4.xls"));
    importThroughDialog(fixture("row2_only.xls"));
    QStringList shown;
    // Records every message shown during the download. None may name Plan.xls.
    connect(text1(), &QLineEdit::textChanged, this, [&](const QString& text) { shown << text; });

    button("Command4")->click();

    QVERIFY2(!shown.join('|').contains("Plan.xls"), qPrintable(shown.join('|')));
    QCOMPARE(text1()->text(), QString(" End "));
    // The one-entry plan stays the window's plan, and the device gets that plan's image.
    QCOMPARE(int(window().plan().channels.size()), 1);
    QVERIFY(m_device->finished());
    QByteArray expected = deviceImageWithExamplePlan().left(57984);
    expected.replace(57344, 512, handshakeAnswer());
    QCOMPARE(bytes(m_device->image()), expected);
}

void FinderWindowTest::downloadAsksAboutAWrongIntermediateFrequency_data()
{
    QTest::addColumn<bool>("sendAnyway");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// 11494 MHz on the 10600 MHz oscillator gives 894 MHz, below what a receiver
// takes: the user is asked once, before any file is written.
void FinderWindowTest::downloadAsksAboutAWrongIntermediateFrequency()
{
    QFETCH(bool, sendAnyway);
    // 11494 - 10600 = 894 MHz, below the lower bound of 950.
    const toolbox::PlanChannel channel{"19.2", 'E', "ASTRA", 11494, 'H', false, 27500, 10600};
    // No Plan.xls exists, so Download takes this Plan.xlsx.
    QVERIFY(toolbox::finder::writePlanWorkbook(programFile("Plan.xlsx").toStdString(), std::span(&channel, 1)).ok());
    writeFile(programFile("qkovl.dat"), deviceImageFile());
    // One answer for the one question. Answering No stops the download.
    m_dialogs.answers = {sendAnyway};

    button("Command4")->click();

    // Asked exactly once, as a question that lists values.
    QCOMPARE(m_dialogs.asked, QStringList{"values|Download|1 value looks wrong. Send the plan anyway?"});
    QCOMPARE(m_dialogs.listedValues.size(), 1);
    const toolbox::QuestionedValue& listed = m_dialogs.listedValues[0];
    // The only entry sits in sheet row 2.
    QCOMPARE(listed.row, 2);
    QCOMPARE(listed.value, QString("11494"));
    QCOMPARE(listed.reason,
             QString("frequency 11494 with LO 10600 gives an intermediate frequency of 894 MHz, outside 950..2150"));
    if (sendAnyway) {
        QCOMPARE(text1()->text(), QString(" End "));
        QCOMPARE(m_device->blocksAccepted(), 453);
    } else {
        // With No, nothing is sent and no file beside the program is written or changed.
        QCOMPARE(m_device->transfersStarted(), 0);
        QVERIFY(!QFile::exists(programFile("Plan.bin")));
        QCOMPARE(readFile(programFile("qkovl.dat")), deviceImageFile());
        QCOMPARE(text1()->text(), "Nothing was sent: " + programFile("Plan.xlsx") + " holds values that look wrong");
    }
}

void FinderWindowTest::filesInTheUserDataFolderServeWhenNoneAreBesideTheProgram()
{
    // The program directory holds only the user folder, so Download must look there.
    QVERIFY(QDir().mkpath(programFile("user")));
    QVERIFY(QFile::copy(fixture("row2_only.xls"), programFile("user/Plan.xls")));
    writeFile(programFile("user/qkovl.dat"), deviceImageFile());

    button("Command4")->click();

    QCOMPARE(text1()->text(), QString(" End "));
    QCOMPARE(m_device->blocksAccepted(), 453);
    // Results are written back into the user folder where the inputs were found. The program
    // directory keeps no files; entryList with Files skips the "user" folder.
    QCOMPARE(readFile(programFile("user/qkovl.dat")), deviceImageWithExamplePlan());
    QCOMPARE(readFile(programFile("user/Plan.bin")), ExampleRecord);
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files), QStringList());
}

void FinderWindowTest::downloadTakesTheOnePlanXlsxOrOds_data()
{
    QTest::addColumn<QStringList>("workbooks");  // fixture, name beside the program
    QTest::addColumn<QString>("message");        // %1: the program's directory

    QTest::newRow("Plan.xlsx") << QStringList{"row2_only.xlsx", "Plan.xlsx"} << " End ";
    QTest::newRow("Plan.ods") << QStringList{"row2_only.ods", "Plan.ods"} << " End ";
    QTest::newRow("both") << QStringList{"row2_only.xlsx", "Plan.xlsx", "row2_only.ods", "Plan.ods"}
                          << "Cannot choose the plan: both %1/Plan.xlsx and %1/Plan.ods are there and no Plan.xls; "
                             "keep only the one that holds the plan";
}

void FinderWindowTest::downloadTakesTheOnePlanXlsxOrOds()
{
    QFETCH(QStringList, workbooks);
    QFETCH(QString, message);
    // The list holds pairs: a fixture, then its name beside the program.
    for (qsizetype i = 0; i + 1 < workbooks.size(); i += 2)
        QVERIFY(QFile::copy(fixture(qPrintable(workbooks[i])), programFile(qPrintable(workbooks[i + 1]))));
    writeFile(programFile("qkovl.dat"), deviceImageFile());

    button("Command4")->click();

    QCOMPARE(text1()->text(), QString(message).replace("%1", m_programDir->path()));
    // Only a complete download ends with " End ". A refusal sends no block.
    const bool sent = message == " End ";
    QCOMPARE(m_device->blocksAccepted(), sent ? 453 : 0);
    if (sent)
        QCOMPARE(readFile(programFile("Plan.bin")), ExampleRecord);
}

void FinderWindowTest::dialogFiltersReachQtAsNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("nameFilters");

    // A description that already holds a parenthesised pattern is kept as it is, and its pattern
    // part is dropped.
    QTest::newRow("pattern in the description") << "dat files(*.xls)|*.xls" << "dat files(*.xls)";
    // A trailing bar adds no empty filter.
    QTest::newRow("trailing bar") << "Data Files(*.txt)|*.txt|" << "Data Files(*.txt)";
    // A description without a pattern gets its pattern appended in parentheses.
    QTest::newRow("pattern apart") << "Data Files *.txt|*.txt" << "Data Files *.txt (*.txt)";
    // Pairs are joined with ";;", and ';' inside a pattern becomes a space.
    QTest::newRow("workbooks") << QString(toolbox::finder::PlanWorkbookFilter)
                               << "Workbooks (*.xls *.xlsx *.ods);;Excel 97-2003 (*.xls);;Excel (*.xlsx);;"
                                  "OpenDocument (*.ods)";
}

void FinderWindowTest::dialogFiltersReachQtAsNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, nameFilters);
    QCOMPARE(toolbox::qtNameFilters(filter), nameFilters);
}

// CLR touches neither the port nor the plan: it works while the download
// waits for the device, and the download goes on.
// The other buttons are disabled meanwhile, and enabled again after it.
void FinderWindowTest::clrWorksWhileADownloadRuns()
{
    QVERIFY(QFile::copy(fixture("row2_only.xls"), programFile("Plan.xls")));
    writeFile(programFile("qkovl.dat"), deviceImageFile());
    QString logAfterClr = "not cleared";
    QStringList enabledDuring;
    // At 1.5 s of virtual time the clock runs this from inside the window's wait, while the
    // download is still running.
    at(1'500'000, [&] {
        QVERIFY(window().transferRunning());
        // Records which buttons accept a click at that moment.
        for (const char* name : {"Command10", "Command9", "Command6", "Command1", "Command4", "Command7", "Command2",
                                 "Command3"})
            if (button(name)->isEnabled())
                enabledDuring << name;
        button("Command3")->click();
        // Records the log right after CLR, before the download adds more answers.
        logAfterClr = text3()->toPlainText();
    });

    button("Command4")->click();

    // Only "CLR" does something during a download.
    QCOMPARE(enabledDuring, QStringList{"Command3"});
    // Download is enabled again once the transfer is over.
    QVERIFY(button("Command4")->isEnabled());
    QCOMPARE(logAfterClr, QString());
    QCOMPARE(text1()->text(), QString(" End "));
    const QString log = text3()->toPlainText();
    // Only answers that came after CLR remain: some, but fewer than 453 entries of two characters
    // each.
    QVERIFY2(!log.isEmpty() && log.size() < 2 * 453, qPrintable(log));
    // Every remaining entry is a plain acknowledgement 6.
    QCOMPARE(log, QString("6 ").repeated(log.size() / 2));
}

int runFinderWindowTests(int argc, char** argv)
{
    FinderWindowTest test;
    // qExec runs every private slot in order and returns 0 when all pass.
    return QTest::qExec(&test, argc, argv);
}
#include "finder_window_test.moc"

using namespace toolbox::finder;
