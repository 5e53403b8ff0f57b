// SPDX-License-Identifier: GPL-3.0-or-later
// The meter window's transfers: "Restore" and "Start", what they put on the
// line, what they refuse and ask, the buttons and bar while they run, and
// closing the window in the middle of one.
#include "meter_window_fixture.h"
#include "window_suites.h"

class MeterWindowTransferTest : public QObject, public MeterWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and cleanup after it, so each test starts from
    // the fixture's setUp state and leaves nothing behind for the next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Each slot with a _data twin is data-driven: Qt Test calls it once for every row the twin
    // adds, and QFETCH reads that row's columns.
    void portButtonsAreIgnoredWhileRestoreRuns();
    void closingDuringRestoreEndsItAtOnce();
    void restoreRefusesAShortFactoryFile();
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
    void buttonsAreDisabledAndTheBarCountsBlocksDuringATransfer();
    void startRefusesADumpThatCannotBeWritten();
    void closingDuringStartSendsNothingMore();
};

// The restore waits for the handshake answer of a device that sends only part
// of it; meanwhile the port buttons and a second "Restore" must not touch it.
void MeterWindowTransferTest::portButtonsAreIgnoredWhileRestoreRuns()
{
    // A factory file of the expected size is written so that Restore gets past its file check and
    // reaches the port; a short file is refused before the port opens, as
    // restoreRefusesAShortFactoryFile shows.
    writeFactoryImageFile(m_programDir->path());
    *m_device = toolbox::DeviceModel({.handshakeBytes = 100});
    MeterWindow& w = window();

    // Both start at values the checks below reject, so the test fails if the timed block never
    // runs.
    bool portOpenAfterClicks = false;
    int opensAfterClicks = -1;
    at(50'000, [&] {
        button(w, "Cmd_Close")->click();
        button(w, "Cmd_Open")->click();
        button(w, "Command1")->click();
        // The port state is read inside the block, while the restore is still running; once the
        // click below returns, the restore has ended and the port may have been released.
        portOpenAfterClicks = m_sim->line.isOpen();
        opensAfterClicks = m_sim->line.timesOpened();  // Open would have opened it again
    });
    // The click returns only when the restore has finished, so the timed block above has already
    // run by the time the checks below are made.
    button(w, "Command1")->click();

    QVERIFY(portOpenAfterClicks);
    QCOMPARE(opensAfterClicks, 1);
    // A count of one shows that the second "Command1" click inside the timed block did not start
    // another transfer.
    QCOMPARE(m_device->transfersStarted(), 1);
    // The restore ends through the device's partial answer, not through the ignored Close button.
    QCOMPARE(messageLine(w), QString("Download failed : the meter did not answer the start byte"));
}

void MeterWindowTransferTest::closingDuringRestoreEndsItAtOnce()
{
    writeFactoryImageFile(m_programDir->path());
    *m_device = toolbox::DeviceModel({.handshakeBytes = 100});
    MeterWindow& w = window();
    // The window is shown and exposed first, so that the final isVisible check proves close()
    // really hid it.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    at(100'000, [&] { w.close(); });
    button(w, "Command1")->click();

    // The handshake did not run into its time-out: it was cut short, with
    // nothing sent after the handshake byte and the port released.
    QCOMPARE(messageLine(w), QString("Please Wait ....."));
    // The clock stops exactly at the close, so no simulated time passed waiting after it.
    QCOMPARE(m_sim->clock.now(), SimMicros(100'000));
    QCOMPARE(m_sim->line.sent().size(), std::size_t(1));
    QCOMPARE(m_sim->line.sent().front().value, std::uint8_t(100));
    QVERIFY(!m_sim->line.isOpen());
    QVERIFY(!w.transferRunning());
    QVERIFY(!w.isVisible());
}

void MeterWindowTransferTest::restoreRefusesAShortFactoryFile()
{
    // This is one byte short of the 64128 bytes that the refusal message names.
    writeSampleFactoryFile(64127);
    MeterWindow& w = window();

    button(w, "Command1")->click();

    QCOMPARE(messageLine(w), QString("Cannot restore: Tv3ovl.dll too short (64127 of 64128 bytes)"));
    // Refused before the port is opened: nothing goes out and the line stays closed.
    QVERIFY(m_sim->line.sent().empty());
    QVERIFY(!m_sim->line.isOpen());
}

void MeterWindowTransferTest::startDownloadsThePlan_data()
{
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<QString>("typedName");  // typed into the message line after loading

    // In all three rows the open dialog is asked exactly once. In the first row Start asks; in the
    // other two Import asks, and Start reuses what it loaded or the typed name.
    QTest::newRow("empty message line: Start asks for the file") << false << QString();
    QTest::newRow("loaded before: the count skips the dialog") << true << QString();
    QTest::newRow("a name in the message line skips the dialog") << true << QString("plan.txt");
}

// The meter receives the factory image with the three records in the first
// slots, the count 00 03 and its own handshake bytes, once each block.
void MeterWindowTransferTest::startDownloadsThePlan()
{
    QFETCH(bool, loadFirst);
    QFETCH(QString, typedName);
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    if (loadFirst)
        button(w, "Cmd_Import")->click();
    if (!typedName.isEmpty()) {
        // The field is cleared so that only the typed name is left, not whatever loading put
        // there.
        auto* line = w.findChild<QLineEdit*>("Txt_Name");
        line->clear();
        QTest::keyClicks(line, typedName);
    }

    button(w, "Cmd_Down")->click();

    QCOMPARE(m_dialogs.asked, QStringList{OpenPlanDialog});
    // The expected text includes its trailing spaces, because the comparison is exact.
    QCOMPARE(messageLine(w), QString("Download Complete              "));
    QVERIFY(m_device->finished());
    // Each of the 479 blocks is accepted and arrives as one frame.
    QCOMPARE(m_device->blocksAccepted(), 479);
    QCOMPARE(m_device->frames().size(), std::size_t(479));
    QCOMPARE(m_sim->line.sent().back().value, std::uint8_t(4));
    // The expected bytes are built with the device's default handshake, because the image carries
    // the meter's own handshake bytes.
    const Bytes expected = toolbox::testing::sampleDownload(toolbox::DeviceModel::defaultHandshake());
    // An empty difference means the image the device received matches the expected one byte for
    // byte.
    QCOMPARE(difference(m_device->image(), expected), QString());
    // The dump written to the program folder must hold the same bytes the meter received.
    QCOMPARE(difference(toolbox::testing::readFile(programFile("testtxt.bin").toStdString()), expected), QString());
    QVERIFY(!w.editor().isVisible());
}

void MeterWindowTransferTest::startRefusesAndSendsNothing_data()
{
    // With -1, the test deletes the factory file so that Start finds none.
    QTest::addColumn<int>("factorySize");       // -1: no factory file
    QTest::addColumn<QByteArray>("plan");       // the file Start's dialog answers with; null: cancelled
    QTest::addColumn<QString>("message");

    const QByteArray sample = QByteArray::fromStdString(SamplePlanText);
    QTest::newRow("factory file missing") << -1 << sample
                                          << "Tv3ovl.dll missing: it is neither in %1 nor in %1/user";
    QTest::newRow("factory file short") << 64127 << sample << "Tv3ovl.dll too short (64127 of 64128 bytes)";
    // A null plan makes the scripted dialog answer with an empty name, which Start treats as a
    // cancel.
    QTest::newRow("dialog cancelled on the empty grid") << 64128 << QByteArray()
                                                        << "Nothing was sent: no plan file was chosen";
    // Going by the row names, planText builds a header plus the given number of channels,
    // optionally replacing one row with the given line.
    QTest::newRow("header line only") << 64128 << planText(0) << "The plan has no channels";
    QTest::newRow("W/E empty") << 64128 << planText(3, 2, "2,19.2,,SAT 2,11494,H,OFF,27500,9750")
                               << "Row 2: W/E is empty";
    QTest::newRow("LO 70000") << 64128 << planText(12, 12, "12,19.2,E,SAT 12,11494,H,OFF,27500,70000")
                              << "Row 12: LO 70000 is out of range 0..65535";
    // Rows after an empty line would be left out unsaid.
    QTest::newRow("empty row between channels") << 64128 << planText(5, 3, "")
                                                << "Row 3 is empty, but rows after it hold channels";
    // 230 channels is one more than the meter's 229.
    QTest::newRow("230 channels") << 64128 << planText(230)
                                  << "The plan has 230 channels; the meter holds 229";
    // With 301 lines both limits are broken, yet the file's 300-line message is the one shown.
    QTest::newRow("301 channel lines") << 64128 << planText(301)
                                       << "plan.txt has 301 channel lines; a plan holds at most 300";
}

void MeterWindowTransferTest::startRefusesAndSendsNothing()
{
    QFETCH(int, factorySize);
    QFETCH(QByteArray, plan);
    QFETCH(QString, message);
    if (factorySize >= 0)
        writeSampleFactoryFile(factorySize);
    else
        QFile::remove(programFile("Tv3ovl.dll"));
    MeterWindow& w = window();
    // The dialog's single scripted answer is an empty name for a null plan, or else the path of
    // the written plan file.
    m_dialogs.fileNames = {plan.isNull() ? QString() : writePlanFile("plan.txt", plan)};

    button(w, "Cmd_Down")->click();

    QCOMPARE(messageLine(w), QString(message).replace("%1", m_programDir->path()));
    QVERIFY(m_sim->line.sent().empty());
    QCOMPARE(m_device->transfersStarted(), 0);
    // The window's image holds only zero bytes, so a refused Start has left no partly built image
    // behind.
    QVERIFY(std::all_of(w.image().begin(), w.image().end(), [](std::uint8_t b) { return b == 0; }));
    // No dump file is written when Start refuses.
    QVERIFY(!QFile::exists(programFile("testtxt.bin")));
}

void MeterWindowTransferTest::refusedStartKeepsTheEditorOpenAtTheCell()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(12, 12, "12,19.2,E,SAT 12,11494,H,OFF,27500,70000"))};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    QCOMPARE(messageLine(w), QString("Row 12: LO 70000 is out of range 0..65535"));
    QCOMPARE(m_device->transfersStarted(), 0);
    QVERIFY(w.editor().isVisible());
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // Model indices are zero-based and the NO. field has no grid column. Plan row 12 maps to model
    // row 11, and LO, the ninth header field, maps to model column 7.
    QCOMPARE(grid->currentIndex(), grid->model()->index(11, 7));
    auto* editBox = w.editor().findChild<QLineEdit*>("Txt_Cell");
    QVERIFY(editBox->isVisible());
    // The cell editor opens holding the refused text, ready to be corrected.
    QCOMPARE(editBox->text(), QString("70000"));
}

void MeterWindowTransferTest::startAsksOnceAboutValuesThatLookWrong_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes: the plan goes out as read") << true;
    QTest::newRow("No: nothing is sent") << false;
}

void MeterWindowTransferTest::startAsksOnceAboutValuesThatLookWrong()
{
    QFETCH(bool, answer);
    writeSampleFactoryFile();
    // Row 2 has two questionable values: W/E "X" and the frequency "11l78", which contains a
    // letter.
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(3, 2, "2,19.2,X,SAT 2,11l78,H,OFF,27500,9750"))};
    m_dialogs.answers = {answer};
    MeterWindow& w = window();
    // Import takes the one file answer here, so Start's own dialogs are only the question about
    // the values.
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
        // Row 1's record starts at 1164 and records are 32 bytes apart, so row 2 begins at 1196.
        // The frequency 11 is stored low byte first: 11 at 1221 and 0 at 1222.
        QCOMPARE(image[1164 + 32 + 2], std::uint8_t('X'));
        QCOMPARE(image[1164 + 32 + 25], std::uint8_t(11));
        QCOMPARE(image[1164 + 32 + 26], std::uint8_t(0));
        QVERIFY(!w.editor().isVisible());
    } else {
        QCOMPARE(m_device->transfersStarted(), 0);
        QVERIFY(m_sim->line.sent().empty());
        QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
        QVERIFY(w.editor().isVisible());
        auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
        // Answering No opens the editor at the first questioned value, row 2 W/E, which is model
        // index (1, 1).
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));  // the first: row 2, W/E
    }
}

// The shared table of plans: Start refuses the first refusal and opens the
// editor at it, or asks about the questions; the editor marks each cell as
// the table says: red refused, amber questioned, no mark otherwise.
void MeterWindowTransferTest::startAndTheEditorJudgeAsTheTableSays()
{
    writeSampleFactoryFile();
    for (const JudgementCase& c : judgementCases()) {
        // A window closed is its line's end: each case has a line of its own.
        m_window.reset();
        m_sim = std::make_unique<toolbox::testing::SimLinePlatform>(m_device.get());
        m_dialogs = ScriptedDialogs();
        // Each case's rows are joined with commas under the same header line and ended with CRLF,
        // as a plan file on disk is.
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
        // The first refused finding decides the message. Every finding that is not refused is a
        // question.
        for (const ExpectedFinding& f : c.findings) {
            if (f.refused && !firstRefusal)
                firstRefusal = &f;
            if (!f.refused)
                questions << QString::fromStdString(f.line);
        }
        // A refusal takes precedence: when one exists, the questions are never asked and no
        // transfer starts.
        if (firstRefusal) {
            QCOMPARE(messageLine(w), QString::fromStdString(firstRefusal->line));
            QCOMPARE(m_device->transfersStarted(), transfersBefore);
        } else if (!questions.isEmpty()) {
            QCOMPARE(m_dialogs.asked.last(), "values|Start|" + toolbox::sendAnywayQuestion(questions.size()));
            QStringList listed;
            for (const toolbox::QuestionedValue& value : m_dialogs.listedValues)
                listed << QString("Row %1: %2").arg(value.row).arg(value.reason);
            QCOMPARE(listed, questions);
            QCOMPARE(m_device->transfersStarted(), transfersBefore);
        } else {
            // A case with no findings asks only the file dialog, and exactly one transfer starts.
            QCOMPARE(m_dialogs.asked.size(), 1);
            QCOMPARE(m_device->transfersStarted(), transfersBefore + 1);
        }

        auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
        // Plan rows and grid columns are checked here 1-based against the findings, then shifted
        // down by one for the model.
        for (int row = 1; row <= static_cast<int>(c.rows.size()); ++row) {
            for (int column = 1; column < 9; ++column) {
                QColor expected;
                for (const ExpectedFinding& f : c.findings) {
                    // A finding with column 0 marks every cell of its row. When several findings
                    // match a cell, the first one in the list sets the expected colour.
                    if (f.row == row && (f.column == column || f.column == 0) && !expected.isValid())
                        expected = f.refused ? toolbox::meter::PlanGridModel::RefusedColour
                                             : toolbox::meter::PlanGridModel::QuestionColour;
                }
                // An invalid QColor expects no background mark at all.
                QCOMPARE(grid->model()->index(row - 1, column - 1).data(Qt::BackgroundRole).value<QColor>(), expected);
            }
        }
    }
}

// 229 rows of three questionable values each: the question opens as the
// program shows it, within the screen, Yes and No in sight, the values in a
// list that scrolls, and Enter answers No.
void MeterWindowTransferTest::questionOfALongPlanFitsTheScreenWithNoTheDefault()
{
    // Only the values question is replaced by the real Qt dialog; the file dialog stays scripted.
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
    // Each of the 229 rows has three questionable cells (W/E "X", frequency "11l78" and H/V "Q"),
    // giving 229 × 3 = 687 listed values.
    for (int k = 1; k <= 229; ++k)
        text += QString("%1,19.2,X,SAT %1,11l78,Q,OFF,27500,9750\r\n").arg(k).toLatin1();
    dialogs.fileNames = {writePlanFile("long.txt", text)};
    // The window is built here, not through window(), because it must use these dialogs.
    MeterWindow w(m_sim->platform(), dialogs, folders());
    w.show();
    // A window closed during a transfer in an earlier test asked the
    // application to quit, which ends every event loop started after it
    // (the question's too) until the application's own loop runs once.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    QRect shown, screen, yes, no;
    // Each value starts opposite to what is expected, so the checks fail if the dialog is never
    // found.
    bool noIsDefault = false, yesIsDefault = true;
    int listed = 0;
    bool scrolls = false;
    // The question blocks inside the Start click in its own event loop. A 10 ms timer is what gets
    // to inspect it while it is open.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        toolbox::ValuesQuestionDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* question = qobject_cast<toolbox::ValuesQuestionDialog*>(widget);
            if (question && question->isVisible())
                dialog = question;
        }
        if (!dialog)
            return;
        // The timer is stopped as soon as the dialog is found, so the measurements are taken once
        // and Return is sent only once.
        poll.stop();
        shown = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        // The button positions are mapped into the dialog's own coordinates, so they can be
        // compared with a rectangle at the origin.
        yes = QRect(dialog->yesButton()->mapTo(dialog, QPoint(0, 0)), dialog->yesButton()->size());
        no = QRect(dialog->noButton()->mapTo(dialog, QPoint(0, 0)), dialog->noButton()->size());
        noIsDefault = dialog->noButton()->isDefault();
        yesIsDefault = dialog->yesButton()->isDefault();
        listed = dialog->valueList()->rowCount();
        scrolls = dialog->valueList()->verticalScrollBar()->maximum() > 0;
        // Return is sent to the list and not to a button, so it is the default button, No, that
        // answers.
        QTest::keyClick(dialog->valueList(), Qt::Key_Return);
    });
    poll.start();
    button(w, "Cmd_Down")->click();
    QCOMPARE(dialogs.asked.size(), 1);  // the plan file; the question is Qt's

    QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
    QCOMPARE(listed, 687);
    QVERIFY(scrolls);
    // The dialog must fit within the screen's available area. On failure, both sizes are printed.
    QVERIFY2(shown.height() <= screen.height() && shown.width() <= screen.width(),
             qPrintable(QString("%1x%2 on %3x%4")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // The buttons must lie inside the dialog's own size to count as visible.
    const QRect inside(QPoint(0, 0), shown.size());
    QVERIFY(inside.contains(yes) && inside.contains(no));
    QVERIFY(noIsDefault);
    QVERIFY(!yesIsDefault);
    QCOMPARE(m_device->transfersStarted(), 0);
    QCOMPARE(messageLine(w), QString("Nothing was sent: the editor shows the first value asked about"));
}

// A click on a listed value opens that cell in the editor.
void MeterWindowTransferTest::clickOnAListedValueSelectsItsCell()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(3, 2, "2,19.2,X,SAT 2,11l78,H,OFF,27500,9750"))};
    // The scripted dialog clicks the listed value at index 1, the second one, and then answers
    // Yes.
    m_dialogs.valueClicks = {1};
    m_dialogs.answers = {true};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 3));  // the second: row 2, Freq
    // Clicking a listed value does not cancel the send: the plan still goes out after Yes.
    QVERIFY(m_device->finished());
}

// A plan typed into a new editor is what Start sends: no file is asked for.
void MeterWindowTransferTest::startSendsATypedPlanWithoutAskingForAFile()
{
    writeSampleFactoryFile();
    MeterWindow& w = window();
    // A new plan leaves the message line empty and no file loaded, so the file dialog must not be
    // needed.
    button(w, "cmd_Newplan")->click();
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    auto* editBox = w.editor().findChild<QLineEdit*>("Txt_Cell");
    // Tab moves on to the next cell, so the eight values fill row 1 from Longitude through LO.
    for (const char* cell : {"19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"}) {
        QTest::keyClicks(editBox, cell);
        QTest::keyClick(editBox, Qt::Key_Tab);
    }

    button(w, "Cmd_Down")->click();

    // No dialog at all is asked for a typed plan.
    QCOMPARE(m_dialogs.asked, QStringList());
    QVERIFY(m_device->finished());
    // 11494 is 0x2CE6, and its low byte 0xE6 sits at offset 25 of row 1's record, which starts at
    // 1164.
    QCOMPARE(m_device->image()[1164 + 25], std::uint8_t(0xE6));  // 11494, low byte
}

// What does nothing during a transfer is disabled, and the bar counts the
// blocks; afterwards all is as before.
void MeterWindowTransferTest::buttonsAreDisabledAndTheBarCountsBlocksDuringATransfer()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    // These eight buttons, together with the port chooser, must all be disabled while blocks are
    // being sent and enabled again afterwards.
    const char* const buttons[] = {"Cmd_Open", "Cmd_Close", "Cmd_Down", "cmd_Newplan", "Cmd_Import",
                                   "Command1", "Command2",  "Command3"};
    QStringList enabledDuring;
    QString barText;
    bool chooserEnabled = true;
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
    // The bar reads "block N of 479" with N above zero, which shows the bar counted blocks while
    // they were going out.
    QVERIFY2(barText.startsWith("block ") && barText.endsWith(" of 479") && barText != "block 0 of 479",
             qPrintable(barText));
    for (const char* name : buttons)
        QVERIFY2(button(w, name)->isEnabled(), name);
    QVERIFY(portChooser(w)->isEnabled());
    // Once the transfer is over, the bar hides its text again.
    QVERIFY(!w.findChild<QProgressBar*>("ProgressBar1")->isTextVisible());
}

// A dump that could not be written is found before anything is sent.
void MeterWindowTransferTest::startRefusesADumpThatCannotBeWritten()
{
    writeSampleFactoryFile();
    // A directory with the dump's name makes writing the dump fail, and Start must notice this
    // before sending.
    QVERIFY(QDir(m_programDir->path()).mkdir("testtxt.bin"));  // a directory in the dump's way
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();

    button(w, "Cmd_Down")->click();

    QCOMPARE(m_device->transfersStarted(), 0);
    // The message ends with the reason the system gave for the failed write.
    QCOMPARE(messageLine(w), "Not sent: cannot write " + programFile("testtxt.bin") + ": Is a directory");
}

void MeterWindowTransferTest::closingDuringStartSendsNothingMore()
{
    writeSampleFactoryFile();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // One second in, the blocks are going out.
    std::size_t sentAtClose = 0;
    at(1'000'000, [&] {
        w.close();
        // The count is taken right at the close, to compare with what is on the line once the
        // click returns.
        sentAtClose = m_sim->line.sent().size();
    });
    button(w, "Cmd_Down")->click();

    // More than 1 + 10 × 133 = 1331 bytes had gone out, so the close really came in the middle of
    // the blocks.
    QVERIFY(sentAtClose > 1 + 10 * 133);
    // Nothing more was sent after the close.
    QCOMPARE(m_sim->line.sent().size(), sentAtClose);
    QVERIFY(!m_device->finished());
    QVERIFY(!m_sim->line.isOpen());
    QVERIFY(!w.transferRunning());
    // No dump is left behind after a Start that was interrupted.
    QVERIFY(!QFile::exists(programFile("testtxt.bin")));
}

int runMeterWindowTransferTests(int argc, char** argv)
{
    // qExec runs every private slot in declaration order, using init and cleanup around each, and
    // returns the number of failed tests.
    MeterWindowTransferTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "meter_window_transfers_test.moc"
