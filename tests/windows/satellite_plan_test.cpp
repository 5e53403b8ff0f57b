// SPDX-License-Identifier: GPL-3.0-or-later
// Plans from satellites in the meter tool: the editor's "Satellites..."
// dialog adding rows from transponder tables the tests write, and a plan
// that `toolbox plan from-satellites` wrote, loaded with "Load File" and sent
// with "Start" to the simulated meter.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "channel_table.h"
#include "meter/plan_grid.h"
#include "meter/window/meter_window.h"
#include "meter/window/plan_editor.h"
#include "meter/window/satellite_dialog.h"
#include "sample_meter_plan.h"
#include "scripted_dialogs.h"
#include "sim/device_model.h"
#include "sim_line_platform.h"
#include "temp_dir.h"
#include "window_suites.h"

using namespace toolbox;
using namespace toolbox::meter;
using namespace toolbox::testing;

namespace {

// Returns nullptr when no button has that object name; callers click the result directly.
QPushButton* button(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// findItems compares column 0, the table's name; the first match or nullptr.
QTreeWidgetItem* tableItem(QTreeWidget* tables, const QString& name)
{
    const auto found = tables->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Every column of one grid row as text, including the row number in column 0.
QStringList gridRow(const PlanGrid& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << QString::fromStdString(grid.cell(row, c));
    return cells;
}

// Records of the two channels of Testsat-13.0E, worked by hand: position in
// tenths, W/E, name padded to 20, FF, 22K, frequency, H/V, symbol rate, LO,
// low bytes first.
const Bytes TestsatRecords = {
    // 13.0 E "Testsat 10719V" 10719 V OFF 27500 9750
    0x82, 0x00, 0x45, 'T', 'e', 's', 't', 's', 'a', 't', ' ', '1', '0', '7', '1', '9', 'V', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xFF, 0x00, 0xDF, 0x29, 0x56, 0x6C, 0x6B, 0x16, 0x26,
    // 13.0 E "Sky UK 11778H" 11778 H ON 27500 10600
    0x82, 0x00, 0x45, 'S', 'k', 'y', ' ', 'U', 'K', ' ', '1', '1', '7', '7', '8', 'H', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xFF, 0xFF, 0x02, 0x2E, 0x48, 0x6C, 0x6B, 0x68, 0x29,
};


// Equal images give an empty string, so QCOMPARE with QString() passes; otherwise it names the
// sizes or the first differing offset instead of printing whole images. The sizes are checked
// first because std::mismatch reads expected as far as got runs.
QString firstDifference(const Bytes& got, const Bytes& expected)
{
    if (got.size() != expected.size())
        return QString("size %1, expected %2").arg(got.size()).arg(expected.size());
    const auto at = std::mismatch(got.begin(), got.end(), expected.begin());
    if (at.first == got.end())
        return {};
    return QString("offset %1").arg(at.first - got.begin());
}

}  // namespace

class SatellitePlanTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogListsTheTablesAndFindsThem();
    void missingTablesNameThePackage();
    void addInsertsRowsAfterTheSelectedRowRenumbered();
    void addAfterEmptyRowsLandsBelowTheLastChannel();
    void scanWithoutPositionTakesTheTypedOne();
    void planBeyond229ChannelsIsRefused();
    void addIsOneUndoStepAndItsRowsAreJudged();
    void planFromTheCommandLineReachesTheMeter();

private:
    PlanEditor& editor();
    SatelliteDialog& openDialog();
    void choose(const QStringList& tables);

    // A TempDir that converts to a path usable with "/"; removed by cleanup.
    std::unique_ptr<TempDir> m_dir;
    // A plain member, reset by assignment in init so no record or queued answer carries over
    // between tests.
    ScriptedDialogs m_dialogs;
    // Held apart from any plan; the editor works on it by reference.
    std::unique_ptr<PlanGrid> m_grid;
    std::unique_ptr<PlanEditor> m_editor;
};

// The dvb-s directory holds two tables of two entries each; Testsat-13.0E's second entry is named
// "Sky UK".
void SatellitePlanTest::init()
{
    m_dir = std::make_unique<TempDir>();
    m_dialogs = ScriptedDialogs();
    std::filesystem::create_directory(*m_dir / "dvb-s");
    writeChannelTable(*m_dir / "dvb-s" / "Testsat-13.0E", {{10719000, "VERTICAL", 27500000},
                                                           {11778000, "LEFT", 27500000, "Sky UK"}});
    writeChannelTable(*m_dir / "dvb-s" / "Far_Sat-5.0W", {{12800000, "HORIZONTAL", 27500000},
                                                          {3840000, "RIGHT", 4340000}});
    m_grid = std::make_unique<PlanGrid>();
}

// The editor goes before the grid it refers to.
void SatellitePlanTest::cleanup()
{
    m_editor.reset();
    m_grid.reset();
    m_dir.reset();
}

// The editor gets the dvb-s directory as the place to look for tables; unlike the plan editor
// tests, it is neither shown nor given newPlan.
PlanEditor& SatellitePlanTest::editor()
{
    if (!m_editor)
        m_editor = std::make_unique<PlanEditor>(*m_grid, m_dialogs, *m_dir / "dvb-s");
    return *m_editor;
}

// The button is clicked on each call; findChild then gives the editor's SatelliteDialog child.
// Q_ASSERT checks only in debug builds.
SatelliteDialog& SatellitePlanTest::openDialog()
{
    button(editor(), "Cmd_Satellites")->click();
    auto* dialog = editor().findChild<SatelliteDialog*>();
    Q_ASSERT(dialog);
    return *dialog;
}

// Every name must be in the list, since tableItem gives nullptr for an unknown one.
void SatellitePlanTest::choose(const QStringList& tables)
{
    auto* list = openDialog().findChild<QTreeWidget*>("Tables");
    list->clearSelection();
    for (const QString& name : tables)
        tableItem(list, name)->setSelected(true);
}

// Column 1 shows the position taken from the table's name and column 2 its entry count; typing
// "far" into Search hides every table whose name lacks it.
void SatellitePlanTest::dialogListsTheTablesAndFindsThem()
{
    SatelliteDialog& dialog = openDialog();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QString("Satellites"));
    QCOMPARE(button(editor(), "Cmd_Satellites")->text(), QString("Satellites..."));
    auto* list = dialog.findChild<QTreeWidget*>("Tables");
    QCOMPARE(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* testsat = tableItem(list, "Testsat-13.0E");
    QVERIFY(testsat);
    QCOMPARE(testsat->text(1), QString("13.0E"));
    QCOMPARE(testsat->text(2), QString("2"));

    QTest::keyClicks(dialog.findChild<QLineEdit*>("Search"), "far");
    QVERIFY(testsat->isHidden());
    QVERIFY(!tableItem(list, "Far_Sat-5.0W")->isHidden());

    // The LNB list starts with "auto" and offers EXTENDED but not DISHPRO.
    auto* lnb = dialog.findChild<QComboBox*>("Lnb");
    QCOMPARE(lnb->itemText(0), QString("auto"));
    QVERIFY(lnb->findText("EXTENDED") > 0);
    QCOMPARE(lnb->findText("DISHPRO"), -1);
}

// A directory that does not exist gives an empty list and a message naming the package to install.
void SatellitePlanTest::missingTablesNameThePackage()
{
    m_editor = std::make_unique<PlanEditor>(*m_grid, m_dialogs, *m_dir / "none");
    SatelliteDialog& dialog = openDialog();
    QCOMPARE(dialog.findChild<QTreeWidget*>("Tables")->topLevelItemCount(), 0);
    QVERIFY(dialog.findChild<QLabel*>("Message")->text().contains("install the package dtv-scan-tables"));
}

void SatellitePlanTest::addInsertsRowsAfterTheSelectedRowRenumbered()
{
    // Rows 1..3 hold channels; the selection ends on row 1.
    for (int row = 1; row <= 3; ++row) {
        m_grid->setCell(row, PlanColumns::Longitude, "19.2");
        m_grid->setCell(row, PlanColumns::Name, "OLD " + std::to_string(row));
    }
    auto* grid = editor().findChild<QTableView*>("MSFlexGrid1");
    // View index (0, 2) is grid row 1, so the selection ends on row 1.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    const int rowsBefore = m_grid->rowCount();

    choose({"Testsat-13.0E", "Far_Sat-5.0W"});
    SatelliteDialog& dialog = openDialog();
    // Index 1 chooses the low band, so Testsat's 22K ON channel is left out.
    dialog.findChild<QComboBox*>("Band")->setCurrentIndex(1);  // low: 22K off
    button(dialog, "Add")->click();

    // One row from each table: Far_Sat keeps 3840 V and leaves 12800 out as outside the LNB's
    // ranges; Testsat keeps 10719 V.
    QCOMPARE(m_grid->rowCount(), rowsBefore + 2);
    QCOMPARE(gridRow(*m_grid, 1)[3], QString("OLD 1"));
    // In the order of the list: by name.
    QCOMPARE(gridRow(*m_grid, 2), (QStringList{"2", "5.0", "W", "Far Sat 3840V", "3840", "V", "OFF", "4340",
                                                "5150"}));
    QCOMPARE(gridRow(*m_grid, 3), (QStringList{"3", "13.0", "E", "Testsat 10719V", "10719", "V", "OFF", "27500",
                                                "9750"}));
    // The old row 2 has moved down two rows to row 4 and been renumbered.
    QCOMPARE(gridRow(*m_grid, 4)[0], QString("4"));
    QCOMPARE(gridRow(*m_grid, 4)[3], QString("OLD 2"));
    QCOMPARE(dialog.findChild<QLabel*>("Message")->text(),
             QString("Far_Sat-5.0W: 1 row; left out: 1 outside the LNB's ranges\n"
                     "Testsat-13.0E: 1 row; left out: 1 in the other band"));
}

void SatellitePlanTest::addAfterEmptyRowsLandsBelowTheLastChannel()
{
    // A new plan: 39 empty rows, the selection on row 5. The rows go to the
    // top, so that the build meets them before an empty row.
    auto* grid = editor().findChild<QTableView*>("MSFlexGrid1");
    // View index (4, 0) is grid row 5 of a grid with 40 rows.
    grid->setCurrentIndex(grid->model()->index(4, 0));
    choose({"Testsat-13.0E"});
    button(openDialog(), "Add")->click();
    // Both Testsat channels are added with no band chosen, so the grid grows from 40 to 42 rows,
    // with rows 1 and 2 the new channels and the last row numbered 41.
    QCOMPARE(m_grid->rowCount(), 42);
    QCOMPARE(gridRow(*m_grid, 1)[3], QString("Testsat 10719V"));
    QCOMPARE(gridRow(*m_grid, 2)[3], QString("Sky UK 11778H"));
    QCOMPARE(gridRow(*m_grid, 2)[6], QString("ON"));
    QCOMPARE(gridRow(*m_grid, 41)[0], QString("41"));
}

void SatellitePlanTest::scanWithoutPositionTakesTheTypedOne()
{
    // The table lies outside dvb-s and its name carries no position.
    writeChannelTable(*m_dir / "myscan", {{11494000, "HORIZONTAL", 22000000}});
    SatelliteDialog& dialog = openDialog();
    m_dialogs.fileNames = {QString::fromStdString((*m_dir / "myscan").string())};
    button(dialog, "Scan")->click();
    // Scan asks for a file through the scripted dialogs, which answer with myscan.
    QVERIFY(m_dialogs.asked.last().startsWith("open|Scan file|"));
    button(dialog, "Add")->click();
    QCOMPARE(dialog.findChild<QLabel*>("Message")->text(),
             QString("myscan carries no position in its name: type it into Position, such as 13.0E"));
    // The refused Add wrote nothing into row 1.
    QCOMPARE(m_grid->cell(1, PlanColumns::Longitude), std::string());

    QTest::keyClicks(dialog.findChild<QLineEdit*>("Position"), "19.2E");
    button(dialog, "Add")->click();
    QCOMPARE(gridRow(*m_grid, 1), (QStringList{"1", "19.2", "E", "myscan 11494H", "11494", "H", "OFF", "22000",
                                                "9750"}));
}

void SatellitePlanTest::planBeyond229ChannelsIsRefused()
{
    // Busy-1.0E holds 228 low-band entries; with the one channel in row 1 the plan starts at one
    // channel.
    writeChannelTable(*m_dir / "dvb-s" / "Busy-1.0E", lowBandEntries(228));
    m_grid->setCell(1, PlanColumns::Longitude, "19.2");
    choose({"Busy-1.0E", "Testsat-13.0E"});  // 1 + 228 + 2 channels
    SatelliteDialog& dialog = openDialog();
    const int rowsBefore = m_grid->rowCount();
    // 1 + 228 + 2 = 231 exceeds 229, so nothing is added and the message gives the counts.
    button(dialog, "Add")->click();
    QCOMPARE(m_grid->rowCount(), rowsBefore);
    QCOMPARE(dialog.findChild<QLabel*>("Message")->text(),
             QString("The plan has 1 channel; with the 230 chosen it would have 231, and the meter holds 229: "
                     "choose fewer satellites or one band (the Band box)"));

    choose({"Busy-1.0E"});  // 1 + 228: exactly full
    // 1 + 228 = 229 fits exactly, and 228 rows are added.
    button(dialog, "Add")->click();
    QCOMPARE(m_grid->rowCount(), rowsBefore + 228);
}

// A channel, a half-typed row below it, then an Add after the channel: the
// added rows are fine, the marks move down with the typed row; Ctrl+Z takes
// back exactly the Add, Ctrl+Y brings it again.
void SatellitePlanTest::addIsOneUndoStepAndItsRowsAreJudged()
{
    const char* channel[] = {"19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
    for (int c = 1; c <= 8; ++c)
        m_grid->setCell(1, c, channel[c - 1]);
    auto* grid = editor().findChild<QTableView*>("MSFlexGrid1");
    auto* editBox = editor().findChild<QLineEdit*>("Txt_Cell");
    // View index (1, 0) is grid row 2's Longitude; typing only 19.2 leaves its W/E empty, which
    // gets marked.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClicks(editBox, "19.2");
    // The current cell goes back to row 1, so Add inserts after the channel row.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    const PlanGrid typed = *m_grid;
    const auto marked = [&](int row, int column) {
        return grid->model()->index(row - 1, column - 1).data(Qt::BackgroundRole).isValid();
    };
    QVERIFY(marked(2, PlanColumns::Hemisphere));

    choose({"Testsat-13.0E"});
    button(openDialog(), "Add")->click();
    const PlanGrid added = *m_grid;
    QCOMPARE(gridRow(added, 2)[3], QString("Testsat 10719V"));
    QCOMPARE(gridRow(added, 3)[3], QString("Sky UK 11778H"));
    // The half-typed row has moved from row 2 to row 4, and its W/E mark with it.
    QCOMPARE(gridRow(added, 4)[1], QString("19.2"));
    const auto checkMarks = [&] {
        QVERIFY(marked(4, PlanColumns::Hemisphere));
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column < PlanColumns::Count; ++column)
                QVERIFY2(!marked(row, column), qPrintable(QString("row %1 column %2").arg(row).arg(column)));
    };
    checkMarks();

    // One Ctrl+Z restores the grid exactly as typed and the mark on row 2; Ctrl+Y brings back both
    // added rows.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(*m_grid == typed);
    QVERIFY(marked(2, PlanColumns::Hemisphere));
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(*m_grid == added);
    checkMarks();
}

void SatellitePlanTest::planFromTheCommandLineReachesTheMeter()
{
    const QString plan = QString::fromStdString((*m_dir / "plan.txt").string());
    QProcess toolbox;
    // The toolbox program writes plan.txt from Testsat-13.0E; waitForFinished allows up to 30 000
    // ms.
    toolbox.start(TOOLBOX_PATH, {"plan", "from-satellites", "Testsat-13.0E", "--tables",
                                 QString::fromStdString((*m_dir / "dvb-s").string()), "--out", plan});
    QVERIFY(toolbox.waitForFinished(30000));
    QCOMPARE(toolbox.exitCode(), 0);

    QTemporaryDir programDir;
    // The meter window is given a program directory holding a sample factory file and a user
    // directory inside it.
    writeFile(programDir.filePath("Tv3ovl.dll").toStdString(), sampleFactoryFile());
    DeviceModel device;
    toolbox::testing::SimLinePlatform sim(&device);
    MeterWindow window(sim.platform(), m_dialogs,
                       {programDir.path().toStdString(), programDir.filePath("user").toStdString()});
    m_dialogs.fileNames = {plan};
    // Load File takes the plan through the scripted file dialog; Txt_Name then shows 2, the plan's
    // channel count.
    button(window, "Cmd_Import")->click();
    QCOMPARE(window.findChild<QLineEdit*>("Txt_Name")->text(), QString("2"));
    // Start sends the plan to the simulated device, which must report the transfer finished.
    button(window, "Cmd_Down")->click();

    QCOMPARE(window.findChild<QLineEdit*>("Txt_Name")->text(), QString("Download Complete              "));
    QVERIFY(device.finished());
    // The device's received image must equal the download built from the two hand-made records,
    // with count 2 and the device's default handshake.
    QCOMPARE(firstDifference(device.image(), meterDownloadOf(planImageOf(TestsatRecords, 2), DeviceModel::defaultHandshake())), QString());
}

// Runs every test of this suite and returns 0 only when all pass.
int runSatellitePlanTests(int argc, char** argv)
{
    SatellitePlanTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "satellite_plan_test.moc"
