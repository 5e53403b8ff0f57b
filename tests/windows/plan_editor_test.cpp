// SPDX-License-Identifier: GPL-3.0-or-later
// The plan editor "Plan": the grid a new plan starts from, row insert and
// delete by the selection's end row, the edit box that follows the current
// cell and writes every keystroke into it, and Save with its questions.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "problem_text.h"
#include "meter/meter_plan.h"
#include "meter/window/plan_grid_model.h"
#include "meter/window/plan_editor.h"
#include "scripted_dialogs.h"
#include "sample_meter_plan.h"
#include "window_suites.h"

using toolbox::meter::MeterPlan;
using toolbox::meter::PlanEditor;
using toolbox::meter::PlanGrid;
using toolbox::meter::PlanGridModel;
using toolbox::testing::ScriptedDialogs;

namespace {

// The entry the scripted dialogs record for the save-file dialog; when Save proposes a name, that
// name is appended after the last bar, as secondSaveOffersTheFirstName expects with `SaveDialog +
// path("plan.txt")`.
const QString SaveDialog = "save|Save|Data Files *.txt|*.txt|";
// The entry recorded when Save finds the chosen file already there and asks before replacing it;
// the text is compared exactly as it stands.
const QString OverwriteQuestion = "ask|Prompt box|Of the original file exists,it covered";

// A grid of two entry rows, the first a channel, the second empty.
void makeSmallGrid(PlanGrid& grid)
{
    // After clearing, three appended rows give row 0 for the titles and rows 1 and 2 for entries;
    // only row 1 is filled, so row 2 stays the empty entry row.
    grid.clear();
    for (int r = 0; r < 3; ++r)
        grid.appendRow();
    // The eight values go to columns 1..8 of row 1; column 0 is never set here.
    const char* channel[] = {"19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
    for (int c = 1; c <= 8; ++c)
        grid.setCell(1, c, channel[c - 1]);
}

// What Save writes of that grid: the empty row at the end is left out.
const QByteArray SmallGridText = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                 "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 ";

// A file that cannot be opened gives "<no file>" rather than an empty array, so a missing file
// shows up plainly in a failed QCOMPARE.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// QVERIFY returns only from this helper on failure, so the calling test carries on and fails later
// at its own comparisons.
void writeContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// Each private slot is one test; QTest calls init before it and cleanup after it, so every test
// starts with a fresh temporary directory, plan and scripted dialogs.
class PlanEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPlanLabelsTheDesignGrid();
    void rowButtonsActOnTheSelectionsEndRow_data();
    void rowButtonsActOnTheSelectionsEndRow();
    void deleteKeepsTheLastEntryRow();

    void saveWritesEveryRowOfTheGrid();
    void saveOverAnExistingFile_data();
    void saveOverAnExistingFile();
    void secondSaveOffersTheFirstName();
    void saveThatCannotBeWrittenKeepsTheOldFile();
    void loadSaveLoadKeepsTheGrid();

    void keystrokesGoIntoTheCell();
    void editBoxFollowsTheCurrentCell();
    void scrollingHidesTheEditBox();

    void cellsAreJudgedAsTheyChange_data();
    void cellsAreJudgedAsTheyChange();
    void singleClickOpensTheCellForTheKeyboard();
    void tabShiftTabAndEnterMoveOn();
    void undoAndRedoEachChange_data();
    void undoAndRedoEachChange();
    void pasteOfRowsFromASpreadsheetAddsRows();
    void copyGivesTabSeparatedRows();
    void saveAddsTxtToANameWithoutExtension();

private:
    // The editor on the plan's grid as it stands, after "New File", shown.
    PlanEditor& editor();
    // The small grid, as if loaded from a file.
    void loadSmallGrid()
    {
        const PlanGrid before = m_plan->grid;
        makeSmallGrid(m_plan->grid);
        editor().gridLoaded(before);
    }
    QTableView* grid() { return editor().findChild<QTableView*>("MSFlexGrid1"); }
    QLineEdit* editBox() { return editor().findChild<QLineEdit*>("Txt_Cell"); }
    void click(const char* buttonName) { editor().findChild<QPushButton*>(buttonName)->click(); }
    // A mouse click on grid cell (row, column); with Shift it extends the selection.
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {});
    // The edit box is shown, lies over grid cell (row, column) and has its size.
    bool editBoxIsOver(int row, int column);
    const PlanGrid& planGrid() const { return m_plan->grid; }
    QString path(const char* name) const { return m_dir->filePath(name); }
    // Runs Save with the dialog answering `fileName` ("" cancels).
    void save(const QString& fileName);

    // Files written by a test live here and are removed with it; path() builds names inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The plan whose grid the editor edits; tests read and write m_plan->grid directly to set up
    // and check state.
    std::unique_ptr<MeterPlan> m_plan;
    // Records each question asked in `asked` and answers from `fileNames` and `answers`, which
    // tests fill before the action that asks.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Created lazily by editor(), so a test can fill the grid before the first widget call.
    std::unique_ptr<PlanEditor> m_editor;
};

void PlanEditorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_plan = std::make_unique<MeterPlan>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// The editor goes first because it was built with references to m_plan->grid and *m_dialogs; the
// directory goes last, after everything that might touch its files.
void PlanEditorTest::cleanup()
{
    m_editor.reset();
    m_dialogs.reset();
    m_plan.reset();
    m_dir.reset();
}

// The editor is built on first use by any helper (grid(), editBox(), click(), save()), so grid
// changes made before that call are what it starts from.
PlanEditor& PlanEditorTest::editor()
{
    if (!m_editor) {
        m_editor = std::make_unique<PlanEditor>(m_plan->grid, *m_dialogs);
        m_editor->show();
        m_editor->newPlan();
        // A warning rather than QVERIFY, because QVERIFY returns from the function and this one
        // must return a reference.
        if (!QTest::qWaitForWindowExposed(m_editor.get()))
            qWarning("the plan editor was not exposed");
    }
    return *m_editor;
}

// The view's rows and columns are one less than the grid's, because grid row 0 and column 0 are
// shown as headers; grid cell (1, 3) is view index (0, 2).
void PlanEditorTest::clickCell(int row, int column, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = grid()->model()->index(row - 1, column - 1);
    // Scrolling first puts the cell inside the viewport, so its visualRect centre is a point the
    // click can hit.
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, grid()->visualRect(index).center());
}

// The box's geometry is read as editor coordinates and mapped into the viewport, so indexAt finds
// the cell under the box's centre; the size check also catches a box that kept an older cell's
// size.
bool PlanEditorTest::editBoxIsOver(int row, int column)
{
    const QModelIndex index = grid()->model()->index(row - 1, column - 1);
    const QRect box = editBox()->geometry();
    const QPoint centreInGrid = grid()->viewport()->mapFrom(&editor(), box.center());
    return editBox()->isVisible() && grid()->indexAt(centreInGrid) == index &&
           box.size() == grid()->visualRect(index).size();
}

// Exactly one name is queued, so each call answers one file dialog.
void PlanEditorTest::save(const QString& fileName)
{
    m_dialogs->fileNames = {fileName};
    click("Cmd_save");
}

// A new plan has 40 grid rows: the title row and entry rows 1..39, each numbered in column 0 with
// all other cells empty.
void PlanEditorTest::newPlanLabelsTheDesignGrid()
{
    editor();
    QCOMPARE(editor().windowTitle(), QString("Plan"));
    QCOMPARE(planGrid().rowCount(), 40);
    QCOMPARE(planGrid().columnCount(), 9);
    const char* titles[] = {"NO.", "Longitude", "W/E", "Name", "Freq", "H/V", "22K", "SR", "LO"};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(planGrid().cell(0, c), std::string(titles[c]));
    for (int r = 1; r < 40; ++r) {
        QCOMPARE(planGrid().cell(r, 0), std::to_string(r));
        for (int c = 1; c < 9; ++c)
            QVERIFY(planGrid().cell(r, c).empty());
    }
    // The view shows row 0 and column 0 as its headers: neither is a cell.
    QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QString("Longitude"));
    // View row 38 is grid row 39, so its vertical header reads "39"; the view has 39 rows for the
    // 40 grid rows.
    QCOMPARE(grid()->model()->headerData(38, Qt::Vertical).toString(), QString("39"));
    QCOMPARE(grid()->model()->rowCount(), 39);
    QVERIFY(!editBox()->isVisible());
    // Every column, LO the last, in sight at the editor's size.
    editor().show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor()));
    QVERIFY2(grid()->columnViewportPosition(7) + grid()->columnWidth(7) <= grid()->viewport()->width(),
             qPrintable(QString("LO ends at %1 of %2").arg(grid()->columnViewportPosition(7) + grid()->columnWidth(7))
                            .arg(grid()->viewport()->width())));
}

// Rows are grid row numbers; the end row is the shift-clicked row when there is one, otherwise the
// clicked row.
void PlanEditorTest::rowButtonsActOnTheSelectionsEndRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<int>("shiftClickedRow");  // 0: none
    QTest::addColumn<int>("changedRow");       // the new row, or the removed one

    // A selection runs from the row clicked first to the row shift-clicked.
    QTest::newRow("insert, one cell on row 5") << "Cmd_Add" << 5 << 0 << 6;
    QTest::newRow("insert, selected down to row 5") << "Cmd_Add" << 3 << 5 << 6;
    // The selection runs from 8 up to 5, and its end row is 5, so the new row becomes 6 rather
    // than 9.
    QTest::newRow("insert, selected up to row 5") << "Cmd_Add" << 8 << 5 << 6;
    // Row 39 is the last entry row, so the insert appends row 40 and the grid grows to 41 rows.
    QTest::newRow("insert, last row: appended") << "Cmd_Add" << 39 << 0 << 40;
    QTest::newRow("delete, one cell on row 5") << "Cmd_Del" << 5 << 0 << 5;
    // Rows 2..5 are selected, yet only row 5, the end row, is removed.
    QTest::newRow("delete, selected down to row 5") << "Cmd_Del" << 2 << 5 << 5;
    QTest::newRow("delete, last row") << "Cmd_Del" << 39 << 0 << 39;
}

void PlanEditorTest::rowButtonsActOnTheSelectionsEndRow()
{
    QFETCH(QString, button);
    QFETCH(int, clickedRow);
    QFETCH(int, shiftClickedRow);
    QFETCH(int, changedRow);

    // Each entry row named after its row, so moved rows show.
    QStringList names;
    // Entry row r gets "SAT r" in its Name column, stored at names[r - 1].
    for (int r = 1; r < 40; ++r) {
        names << QString("SAT %1").arg(r);
        m_plan->grid.setCell(r, 3, names.back().toStdString());
    }
    clickCell(clickedRow, 3);
    if (shiftClickedRow)
        clickCell(shiftClickedRow, 3, Qt::ShiftModifier);
    // The last click leaves the edit box open on the end row; the row button must close it.
    QVERIFY(editBox()->isVisible());

    const bool inserting = button == "Cmd_Add";
    click(button.toLatin1().constData());

    // names[i] stands for row i + 1, so inserting at changedRow - 1 puts the empty name on
    // changedRow; for row 5 that is names[5], row 6, after which SAT 6 moves to row 7.
    if (inserting)
        names.insert(changedRow - 1, "");
    else
        names.removeAt(changedRow - 1);
    QStringList namesAfter;
    for (int r = 1; r < planGrid().rowCount(); ++r)
        namesAfter << QString::fromStdString(planGrid().cell(r, 3));
    QCOMPARE(namesAfter, names);
    // The 40-row grid grows to 41 or shrinks to 39.
    QCOMPARE(planGrid().rowCount(), inserting ? 41 : 39);
    // After either button the numbers in column 0 run 1, 2, 3 … without a gap or repeat.
    for (int r = 1; r < planGrid().rowCount(); ++r)
        QCOMPARE(planGrid().cell(r, 0), std::to_string(r));
    if (inserting) {
        for (int c = 1; c < 9; ++c)
            QVERIFY(planGrid().cell(changedRow, c).empty());
    }
    // The view follows: its rows and their numbers.
    QCOMPARE(grid()->model()->rowCount(), planGrid().rowCount() - 1);
    const int lastRow = grid()->model()->rowCount() - 1;
    QCOMPARE(grid()->model()->headerData(lastRow, Qt::Vertical).toString(), QString::number(lastRow + 1));
    QVERIFY(!editBox()->isVisible());
}

// The small grid has rows 0..2. Deleting row 2 leaves 2 rows; deleting row 1, now the only entry
// row, keeps it with its channel, so the count stays 2.
void PlanEditorTest::deleteKeepsTheLastEntryRow()
{
    makeSmallGrid(m_plan->grid);
    clickCell(2, 3);
    click("Cmd_Del");
    QCOMPARE(planGrid().rowCount(), 2);

    clickCell(1, 3);
    click("Cmd_Del");
    QCOMPARE(planGrid().rowCount(), 2);
    QCOMPARE(planGrid().cell(1, 0), std::string("1"));
    QCOMPARE(planGrid().cell(1, 3), std::string("SAT A1"));
}

// The plan.txt did not exist, so the save dialog is the only question, and the untouched new plan
// is written as UntouchedPlanText.
void PlanEditorTest::saveWritesEveryRowOfTheGrid()
{
    editor();
    save(path("plan.txt"));

    QCOMPARE(m_dialogs->asked, QStringList{SaveDialog});
    QCOMPARE(contents(path("plan.txt")), QByteArray::fromStdString(toolbox::testing::UntouchedPlanText));
}

void PlanEditorTest::saveOverAnExistingFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QByteArray>("fileAfter");
    // Yes replaces the old contents with the small grid's text.
    QTest::newRow("Yes: replaced") << true << SmallGridText;
    // No leaves the ten old bytes as they were.
    QTest::newRow("No: unchanged") << false << QByteArray("old plan\r\n");
}

void PlanEditorTest::saveOverAnExistingFile()
{
    QFETCH(bool, answer);
    QFETCH(QByteArray, fileAfter);
    makeSmallGrid(m_plan->grid);
    writeContents(path("plan.txt"), "old plan\r\n");
    // The one queued answer goes to the overwrite question.
    m_dialogs->answers = {answer};

    save(path("plan.txt"));

    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, OverwriteQuestion}));
    QCOMPARE(contents(path("plan.txt")), fileAfter);
    // Either answer leaves plan.txt as the only file, so no second or temporary file is left
    // beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plan.txt"});
}

// After the first save the dialog proposes plan.txt; the "" answer cancels, so the SAT B change is
// never written and the file keeps the first save's contents.
void PlanEditorTest::secondSaveOffersTheFirstName()
{
    makeSmallGrid(m_plan->grid);
    save(path("plan.txt"));
    m_plan->grid.setCell(2, 3, "SAT B");  // a second write would show

    save("");

    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, SaveDialog + path("plan.txt")}));
    QCOMPARE(contents(path("plan.txt")), SmallGridText);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plan.txt"});
}

// A disk that takes no more than 16 bytes per file: the new plan cannot be
// written, and the old file must survive the failed save whole.
void PlanEditorTest::saveThatCannotBeWrittenKeepsTheOldFile()
{
    makeSmallGrid(m_plan->grid);
    writeContents(path("plan.txt"), "old plan\r\n");
    m_dialogs->answers = {true};
    // The editor is built and shown before the size limit goes on, so only Save's write meets the
    // limit.
    editor();

    // RLIMIT_FSIZE at 16 bytes makes longer writes fail; with SIGXFSZ ignored the write fails with
    // "File too large" instead of ending the process.
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 16;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    save(path("plan.txt"));
    // The limit and the handler are restored straight after Save and before any QCOMPARE, because
    // a failing QCOMPARE returns from the test and would leave them in force for the tests after
    // it.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    // The third entry is the message telling that the write failed and the earlier file is kept.
    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, OverwriteQuestion,
                                            "tell|Save|cannot write " + path("plan.txt") +
                                                ": File too large; the earlier plan.txt is kept"}));
    QCOMPARE(contents(path("plan.txt")), QByteArray("old plan\r\n"));
    // The failed save leaves plan.txt as the only file, with no partial file beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plan.txt"});
}

// The one space Save writes after each line's last field must not grow the
// LO field each time a saved file is loaded and saved again.
void PlanEditorTest::loadSaveLoadKeepsTheGrid()
{
    writeContents(path("sample.txt"), QByteArray::fromStdString(toolbox::testing::SamplePlanText));
    editor();
    // gridLoaded gets the grid as it was before the load, the same order loadSmallGrid follows.
    PlanGrid before = m_plan->grid;
    toolbox::Result<> problem = m_plan->loadTextFile(path("sample.txt").toStdString());
    QVERIFY2(problem.ok(), toolbox::messageOf(problem).value_or("").c_str());
    editor().gridLoaded(before);

    save(path("saved.txt"));
    // Each line ends in one space after LO; lines are joined by CRLF and the last line has no line
    // end.
    const QByteArray saved = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                             "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 \r\n"
                             "2,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600 \r\n"
                             "3,30.0,W,Hispasat 1C,12000,H,OFF,27500,10750 ";
    QCOMPARE(contents(path("saved.txt")), saved);

    MeterPlan reloaded;
    problem = reloaded.loadTextFile(path("saved.txt").toStdString());
    QVERIFY2(problem.ok(), toolbox::messageOf(problem).value_or("").c_str());
    // The reloaded grid equals the saved one, so the trailing space did not become part of LO;
    // channelCount counts the three channel rows.
    QVERIFY(reloaded.grid == planGrid());
    QCOMPARE(reloaded.channelCount, 3);

    before = m_plan->grid;
    problem = m_plan->loadTextFile(path("saved.txt").toStdString());
    QVERIFY2(problem.ok(), toolbox::messageOf(problem).value_or("").c_str());
    editor().gridLoaded(before);
    // A second load-and-save round yields exactly the same bytes as the first.
    save(path("saved again.txt"));
    QCOMPARE(contents(path("saved again.txt")), saved);
}

// The whole old text is selected when the box opens, so 'N' replaces it; each keystroke is written
// into the grid cell at once, and the view's index (0, 2), grid cell (1, 3), shows it.
void PlanEditorTest::keystrokesGoIntoTheCell()
{
    makeSmallGrid(m_plan->grid);
    clickCell(1, 3);
    QCOMPARE(editBox()->text(), QString("SAT A1"));
    QCOMPARE(editBox()->selectedText(), QString("SAT A1"));  // the first key replaces it

    QTest::keyClick(editBox(), 'N');
    QCOMPARE(planGrid().cell(1, 3), std::string("N"));
    QTest::keyClick(editBox(), '7');
    QCOMPARE(planGrid().cell(1, 3), std::string("N7"));
    QCOMPARE(grid()->model()->index(0, 2).data().toString(), QString("N7"));
}

// Arrow and Ctrl+End keys go to the grid itself; each move puts the box over the new current cell
// with that cell's text.
void PlanEditorTest::editBoxFollowsTheCurrentCell()
{
    m_plan->grid.setCell(1, 1, "19.2");
    m_plan->grid.setCell(1, 2, "E");
    m_plan->grid.setCell(39, 8, "9750");
    // The first entry cell is current from the start: a click opens it all
    // the same.
    const QModelIndex first = grid()->model()->index(0, 0);
    QCOMPARE(grid()->currentIndex(), first);
    QVERIFY(!editBox()->isVisible());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(first).center());
    QCOMPARE(editBox()->text(), QString("19.2"));
    QVERIFY(editBoxIsOver(1, 1));

    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(editBox()->text(), QString("E"));
    QVERIFY(editBoxIsOver(1, 2));

    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(editBox()->text(), QString());
    QVERIFY(editBoxIsOver(2, 2));

    // Moving out of sight scrolls the grid; the box comes along.
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    QCOMPARE(editBox()->text(), QString("9750"));
    QVERIFY(editBoxIsOver(39, 8));

    // Only the cells' own texts were written back.
    QCOMPARE(planGrid().cell(1, 1), std::string("19.2"));
    QCOMPARE(planGrid().cell(1, 2), std::string("E"));
    QVERIFY(planGrid().cell(2, 2).empty());
}

// 'X' is already in the grid before scrolling, so hiding the box loses nothing.
void PlanEditorTest::scrollingHidesTheEditBox()
{
    clickCell(2, 3);
    QTest::keyClick(editBox(), 'X');
    QVERIFY(editBox()->isVisible());

    // One page step down moves the grid's content away from under the box.
    grid()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);

    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    QVERIFY(!editBox()->isVisible());
    QCOMPARE(planGrid().cell(2, 3), std::string("X"));
}

// Each row types into row 1 of the small grid, whose channel is 11494 H OFF with LO 9750; red
// marks a refused value, amber a value that is read in a way worth asking about.
void PlanEditorTest::cellsAreJudgedAsTheyChange_data()
{
    QTest::addColumn<int>("column");        // typed into, in row 1 of the small grid
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("markedColumn");  // where the mark shows
    QTest::addColumn<QColor>("colour");     // invalid: no mark
    QTest::addColumn<QString>("reason");

    const QColor red = PlanGridModel::RefusedColour;
    const QColor amber = PlanGridModel::QuestionColour;
    // 9750 is the value LO already has, so no mark.
    QTest::newRow("clean") << 8 << "9750" << 8 << QColor() << "";
    QTest::newRow("LO out of range") << 8 << "70000" << 8 << red << "LO 70000 is out of range 0..65535";
    QTest::newRow("negative Longitude") << 1 << "-4" << 1 << red << "Longitude -4 is out of range 0..3276.7";
    QTest::newRow("W/E empty") << 2 << "" << 2 << red << "W/E is empty";
    // Reading stops at the first non-digit: "11l78" is read as 11.
    QTest::newRow("letter in Freq") << 4 << "11l78" << 4 << amber << "Freq \"11l78\" is read as 11";
    QTest::newRow("Longitude no number") << 1 << "abc" << 1 << amber << "Longitude \"abc\" is read as 0";
    QTest::newRow("W/E X") << 2 << "X" << 2 << amber << "W/E \"X\" is neither E nor W";
    QTest::newRow("H/V Q") << 5 << "Q" << 5 << amber << "H/V \"Q\" is neither H nor V";
    QTest::newRow("Freq empty") << 4 << "" << 4 << amber << "Freq is empty and is read as 0";
    QTest::newRow("Freq 0") << 4 << "0" << 4 << amber << "Freq is 0";
    // The intermediate frequency is the frequency's question.
    QTest::newRow("LO far off") << 8 << "9000" << 4 << amber
                                << "Freq 11494 with LO 9000 gives an intermediate frequency of 2494 MHz, "
                                   "outside 950..2150";
    // The small grid's LO is 9750; with 22K ON the expected oscillator is 10600, so 22K is marked.
    QTest::newRow("22K of the other band") << 6 << "ON" << 6 << amber
                                           << "22K ON selects the high band, whose oscillator is 10600, but LO is 9750";
}

void PlanEditorTest::cellsAreJudgedAsTheyChange()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, markedColumn);
    QFETCH(QColor, colour);
    QFETCH(QString, reason);
    // The grid goes through gridLoaded, as a loaded file would, before any cell is typed.
    loadSmallGrid();

    clickCell(1, column);
    // Selecting all first makes the typed text replace the cell; for the empty case, Delete
    // removes the selection and leaves the cell empty.
    editBox()->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(editBox(), Qt::Key_Delete);
    else
        QTest::keyClicks(editBox(), typed);

    const QModelIndex marked = grid()->model()->index(0, markedColumn - 1);
    QCOMPARE(marked.data(Qt::BackgroundRole).value<QColor>(), colour);
    QCOMPARE(marked.data(Qt::ToolTipRole).toString(), reason);
    // The edit box over the typed cell shows that cell's mark.
    if (markedColumn == column) {
        QCOMPARE(editBox()->toolTip(), reason);
        if (colour.isValid())
            QCOMPARE(editBox()->palette().color(QPalette::Base), colour);
    }
    // The other cells of the row, and the empty row below, stay unmarked.
    for (int c = 1; c <= 8; ++c) {
        if (c != markedColumn)
            QVERIFY2(!grid()->model()->index(0, c - 1).data(Qt::BackgroundRole).isValid(), qPrintable(QString::number(c)));
        QVERIFY(!grid()->model()->index(1, c - 1).data(Qt::BackgroundRole).isValid());
    }
}

// The window is made active first, because only an active window hands keyboard focus to the edit
// box.
void PlanEditorTest::singleClickOpensTheCellForTheKeyboard()
{
    editor().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor()));

    clickCell(2, 6);

    QVERIFY(editBox()->hasFocus());
    QVERIFY(editBox()->hasFrame());
    QVERIFY(editBoxIsOver(2, 6));
    // Keys go to whatever widget has focus, so the written cell proves the single click gave the
    // box the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), "OFF");
    QCOMPARE(planGrid().cell(2, 6), std::string("OFF"));
    clickCell(2, 8);
    QTest::keyClicks(QApplication::focusWidget(), "10600");
    QCOMPARE(planGrid().cell(2, 8), std::string("10600"));
    // Wide enough to show what was typed.
    const QFontMetrics metrics(grid()->font());
    // View columns 5 and 7 are 22K and LO, grid columns 6 and 8.
    QVERIFY(grid()->columnWidth(5) > metrics.horizontalAdvance("OFF"));
    QVERIFY(grid()->columnWidth(7) > metrics.horizontalAdvance("10600"));
}

// From (1, 7): Tab to (1, 8), Tab again wraps to (2, 1), Backtab back to (1, 8), Return down to
// (2, 8); row 2 is the last row, so Enter leaves the box there.
void PlanEditorTest::tabShiftTabAndEnterMoveOn()
{
    loadSmallGrid();
    clickCell(1, 7);

    QTest::keyClick(editBox(), Qt::Key_Tab);
    QVERIFY(editBoxIsOver(1, 8));
    QCOMPARE(editBox()->text(), QString("9750"));
    QTest::keyClick(editBox(), Qt::Key_Tab);  // on to the next row
    QVERIFY(editBoxIsOver(2, 1));
    QTest::keyClick(editBox(), Qt::Key_Backtab);
    QVERIFY(editBoxIsOver(1, 8));
    QTest::keyClick(editBox(), Qt::Key_Return);
    QVERIFY(editBoxIsOver(2, 8));
    QTest::keyClicks(editBox(), "9750");
    QTest::keyClick(editBox(), Qt::Key_Enter);  // the last row: Enter stays
    QVERIFY(editBoxIsOver(2, 8));
    QCOMPARE(planGrid().cell(2, 8), std::string("9750"));
    QCOMPARE(planGrid().cell(1, 8), std::string("9750"));
}

void PlanEditorTest::undoAndRedoEachChange_data()
{
    QTest::addColumn<int>("action");  // 0 typing, 1 "Add Cols", 2 "Delete Col", 3 paste
    QTest::newRow("typing") << 0;
    QTest::newRow("Add Cols") << 1;
    QTest::newRow("Delete Col") << 2;
    QTest::newRow("paste") << 3;
}

void PlanEditorTest::undoAndRedoEachChange()
{
    QFETCH(int, action);
    // Each action starts from the small grid with grid cell (1, 4), Freq, current.
    loadSmallGrid();
    const PlanGrid before = planGrid();
    clickCell(1, 4);
    switch (action) {
    case 0:
        QTest::keyClicks(editBox(), "12188");  // one step, however many keys
        break;
    case 1:
        click("Cmd_Add");
        break;
    case 2:
        click("Cmd_Del");
        break;
    default:
        // Two tab-separated rows of two fields each, pasted from Freq onward.
        QApplication::clipboard()->setText("12188\tV\n10714\tH\n");
        QTest::keyClick(editBox(), Qt::Key_V, Qt::ControlModifier);
        break;
    }
    const PlanGrid after = planGrid();
    // The grid really changed, so undo and redo have something to prove.
    QVERIFY(!(after == before));

    // Undo goes first through the grid, then redo through the edit box with both Ctrl+Shift+Z and
    // Ctrl+Y, so every key route returns exactly to before or after.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(planGrid() == before);
    // After undoing Add Cols or Delete Col the view's row count follows the grid's again.
    QCOMPARE(grid()->model()->rowCount(), before.rowCount() - 1);
    QTest::keyClick(editBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(planGrid() == after);
    QTest::keyClick(editBox(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(planGrid() == before);
    QTest::keyClick(editBox(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(planGrid() == after);
    QCOMPARE(grid()->model()->index(0, 3).data().toString(), QString::fromStdString(after.cell(1, 4)));
}

// Three rows copied from a spreadsheet, pasted from row 1's Freq on a grid of
// two entry rows: the third row is added and numbered.
void PlanEditorTest::pasteOfRowsFromASpreadsheetAddsRows()
{
    loadSmallGrid();
    // The click is on grid cell (2, 1), Longitude of the empty second entry row, so the three rows
    // land on rows 2, 3 and 4.
    clickCell(2, 1);
    QApplication::clipboard()->setText("13.0\tE\tHOT BIRD\t11034\tV\tOFF\t27500\t9750\r\n"
                                       "19.2\tE\tASTRA\t12188\tH\tON\t27500\t10600\r\n"
                                       "28.2\tE\tASTRA 2\t10773\tH\tOFF\t22000\t9750\r\n");

    QTest::keyClick(editBox(), Qt::Key_V, Qt::ControlModifier);

    // The grid had rows 0..2; a fourth entry row is added, giving 5, and numbered 4.
    QCOMPARE(planGrid().rowCount(), 5);
    const std::vector<std::string> expected[] = {
        {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"},
        {"2", "13.0", "E", "HOT BIRD", "11034", "V", "OFF", "27500", "9750"},
        {"3", "19.2", "E", "ASTRA", "12188", "H", "ON", "27500", "10600"},
        {"4", "28.2", "E", "ASTRA 2", "10773", "H", "OFF", "22000", "9750"},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 9; ++c)
            QCOMPARE(planGrid().cell(r, c), expected[r - 1][static_cast<std::size_t>(c)]);
    QCOMPARE(grid()->model()->rowCount(), 4);
    // The box stays on the cell the paste began at.
    QVERIFY(editBoxIsOver(2, 1));
}

// Two whole view rows are selected: grid rows 1 and 2. Only columns 1..8 are copied, joined by
// tabs, each row ending in "\n"; row 2 has only Longitude, so "13.0" is followed by seven tabs.
void PlanEditorTest::copyGivesTabSeparatedRows()
{
    loadSmallGrid();
    m_plan->grid.setCell(2, 1, "13.0");
    grid()->selectRow(0);
    grid()->selectionModel()->select(grid()->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QApplication::clipboard()->text(), QString("19.2\tE\tSAT A1\t11494\tH\tOFF\t27500\t9750\n"
                                                        "13.0\t\t\t\t\t\t\t\n"));
}

// A name without an extension gets .txt; the file is written only under that name, and the next
// save dialog proposes plan.txt, the name actually written.
void PlanEditorTest::saveAddsTxtToANameWithoutExtension()
{
    loadSmallGrid();

    save(path("plan"));
    QCOMPARE(contents(path("plan.txt")), SmallGridText);
    QVERIFY(!QFile::exists(path("plan")));
    // A name with an extension of its own keeps it.
    save(path("plan.csv"));
    QCOMPARE(contents(path("plan.csv")), SmallGridText);
    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, SaveDialog + path("plan.txt")}));
}

// qExec runs every private slot with init and cleanup around it and returns 0 only when all tests
// pass.
int runPlanEditorTests(int argc, char** argv)
{
    PlanEditorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "plan_editor_test.moc"

using namespace toolbox::meter;
