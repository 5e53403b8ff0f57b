// The plan editor "Plan": the grid a new plan starts from, row insert and
// delete by the selection's end row, the edit box that follows the current
// cell and writes every keystroke into it, and Save with its questions.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "meter/meter_plan.h"
#include "meter/window/plan_editor.h"
#include "scripted_dialogs.h"
#include "sample_meter_plan.h"
#include "window_suites.h"

using toolbox::meter::MeterPlan;
using toolbox::meter::PlanEditor;
using toolbox::meter::PlanGrid;
using toolbox::testing::ScriptedDialogs;

namespace {

const QString SaveDialog = "save|Save|Data Files *.txt|*.txt|";
const QString OverwriteQuestion = "ask|Prompt box|Of the original file exists,it covered";

// A grid of two entry rows, the first a channel, the second empty.
void makeSmallGrid(PlanGrid& grid)
{
    grid.clear();
    for (int r = 0; r < 3; ++r)
        grid.appendRow();
    const char* channel[] = {"19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
    for (int c = 1; c <= 8; ++c)
        grid.setCell(1, c, channel[c - 1]);
}

// What Save writes of that grid: the empty row at the end is left out.
const QByteArray SmallGridText = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                 "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 ";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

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

private:
    // The editor on the plan's grid as it stands, after "New File", shown.
    PlanEditor& editor();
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

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MeterPlan> m_plan;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PlanEditor> m_editor;
};

void PlanEditorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_plan = std::make_unique<MeterPlan>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void PlanEditorTest::cleanup()
{
    m_editor.reset();
    m_dialogs.reset();
    m_plan.reset();
    m_dir.reset();
}

PlanEditor& PlanEditorTest::editor()
{
    if (!m_editor) {
        m_editor = std::make_unique<PlanEditor>(m_plan->grid, *m_dialogs);
        m_editor->show();
        m_editor->newPlan();
        if (!QTest::qWaitForWindowExposed(m_editor.get()))
            qWarning("the plan editor was not exposed");
    }
    return *m_editor;
}

void PlanEditorTest::clickCell(int row, int column, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = grid()->model()->index(row - 1, column - 1);
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, grid()->visualRect(index).center());
}

bool PlanEditorTest::editBoxIsOver(int row, int column)
{
    const QModelIndex index = grid()->model()->index(row - 1, column - 1);
    const QRect box = editBox()->geometry();
    const QPoint centreInGrid = grid()->viewport()->mapFrom(&editor(), box.center());
    return editBox()->isVisible() && grid()->indexAt(centreInGrid) == index &&
           box.size() == grid()->visualRect(index).size();
}

void PlanEditorTest::save(const QString& fileName)
{
    m_dialogs->fileNames = {fileName};
    click("Cmd_save");
}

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
    QCOMPARE(grid()->model()->headerData(38, Qt::Vertical).toString(), QString("39"));
    QCOMPARE(grid()->model()->rowCount(), 39);
    QVERIFY(!editBox()->isVisible());
}

void PlanEditorTest::rowButtonsActOnTheSelectionsEndRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<int>("shiftClickedRow");  // 0: none
    QTest::addColumn<int>("changedRow");       // the new row, or the removed one

    // A selection runs from the row clicked first to the row shift-clicked.
    QTest::newRow("insert, one cell on row 5") << "Cmd_Add" << 5 << 0 << 6;
    QTest::newRow("insert, selected down to row 5") << "Cmd_Add" << 3 << 5 << 6;
    QTest::newRow("insert, selected up to row 5") << "Cmd_Add" << 8 << 5 << 6;
    QTest::newRow("insert, last row: appended") << "Cmd_Add" << 39 << 0 << 40;
    QTest::newRow("delete, one cell on row 5") << "Cmd_Del" << 5 << 0 << 5;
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
    for (int r = 1; r < 40; ++r) {
        names << QString("SAT %1").arg(r);
        m_plan->grid.setCell(r, 3, names.back().toStdString());
    }
    clickCell(clickedRow, 3);
    if (shiftClickedRow)
        clickCell(shiftClickedRow, 3, Qt::ShiftModifier);
    QVERIFY(editBox()->isVisible());

    const bool inserting = button == "Cmd_Add";
    click(button.toLatin1().constData());

    if (inserting)
        names.insert(changedRow - 1, "");
    else
        names.removeAt(changedRow - 1);
    QStringList namesAfter;
    for (int r = 1; r < planGrid().rowCount(); ++r)
        namesAfter << QString::fromStdString(planGrid().cell(r, 3));
    QCOMPARE(namesAfter, names);
    QCOMPARE(planGrid().rowCount(), inserting ? 41 : 39);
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
    QTest::newRow("Yes: replaced") << true << SmallGridText;
    QTest::newRow("No: unchanged") << false << QByteArray("old plan\r\n");
}

void PlanEditorTest::saveOverAnExistingFile()
{
    QFETCH(bool, answer);
    QFETCH(QByteArray, fileAfter);
    makeSmallGrid(m_plan->grid);
    writeContents(path("plan.txt"), "old plan\r\n");
    m_dialogs->answers = {answer};

    save(path("plan.txt"));

    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, OverwriteQuestion}));
    QCOMPARE(contents(path("plan.txt")), fileAfter);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plan.txt"});
}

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
    editor();

    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 16;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    save(path("plan.txt"));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(m_dialogs->asked, QStringList({SaveDialog, OverwriteQuestion,
                                            "tell|Save|cannot write " + path("plan.txt") + ": File too large"}));
    QCOMPARE(contents(path("plan.txt")), QByteArray("old plan\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"plan.txt"});
}

// The one space Save writes after each line's last field must not grow the
// LO field each time a saved file is loaded and saved again.
void PlanEditorTest::loadSaveLoadKeepsTheGrid()
{
    writeContents(path("sample.txt"), QByteArray::fromStdString(toolbox::testing::SamplePlanText));
    editor();
    auto problem = m_plan->LoadFile(path("sample.txt").toStdString());
    QVERIFY2(!problem, problem->c_str());
    editor().gridChanged();

    save(path("saved.txt"));
    const QByteArray saved = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                             "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 \r\n"
                             "2,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600 \r\n"
                             "3,30.0,W,Hispasat (1C),12000,H,OFF,27500,10750 ";
    QCOMPARE(contents(path("saved.txt")), saved);

    MeterPlan reloaded;
    problem = reloaded.LoadFile(path("saved.txt").toStdString());
    QVERIFY2(!problem, problem->c_str());
    QVERIFY(reloaded.grid == planGrid());
    QCOMPARE(reloaded.PlanCount, 3);

    problem = m_plan->LoadFile(path("saved.txt").toStdString());
    QVERIFY2(!problem, problem->c_str());
    editor().gridChanged();
    save(path("saved again.txt"));
    QCOMPARE(contents(path("saved again.txt")), saved);
}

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

void PlanEditorTest::editBoxFollowsTheCurrentCell()
{
    m_plan->grid.setCell(1, 1, "19.2");
    m_plan->grid.setCell(1, 2, "E");
    m_plan->grid.setCell(39, 8, "9750");
    // The first entry cell is current from the start: a click on it changes
    // nothing, a double click opens it.
    const QModelIndex first = grid()->model()->index(0, 0);
    QCOMPARE(grid()->currentIndex(), first);
    const QPoint centre = grid()->visualRect(first).center();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!editBox()->isVisible());
    // A double click is a click, then the double-click event and its release.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, centre);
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

void PlanEditorTest::scrollingHidesTheEditBox()
{
    clickCell(2, 3);
    QTest::keyClick(editBox(), 'X');
    QVERIFY(editBox()->isVisible());

    grid()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);

    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    QVERIFY(!editBox()->isVisible());
    QCOMPARE(planGrid().cell(2, 3), std::string("X"));
}

int runPlanEditorTests(int argc, char** argv)
{
    PlanEditorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "plan_editor_test.moc"

using namespace toolbox::meter;
