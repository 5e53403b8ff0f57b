// SPDX-License-Identifier: GPL-3.0-or-later
// The meter window's plan files: "Load File" (text plans and device images),
// "New File", and loading over unsaved edits.
#include "meter_window_fixture.h"
#include "window_suites.h"

// Drives the main window's plan buttons through scripted dialogs and checks what each click leaves
// in the plan, on the message line and in the editor. Each test first queues the file names the
// dialogs will answer with. It then builds the window with window(), and clicks buttons by object
// name: Cmd_Import for "Load File" and cmd_Newplan for "New File". The fixture's folders,
// simulated device and dialog scripts are rebuilt around each test function by init and cleanup.
// runMeterWindowPlanFileTests hands the object to QTest::qExec.
class MeterWindowPlanFileTest : public QObject, public MeterWindowFixture {
    Q_OBJECT

private slots:
    // QTest calls init before each test function and cleanup after it, so no test sees another's
    // files, device or queued answers.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void loadFileShowsTheChannelCountAndTheEditor();
    void cancelledLoadFileChangesNothing();
    void loadFileReadsTheFactoryFilesPlan();
    void loadFileRefusesAnImageWithoutAMeterPlan_data();
    void loadFileRefusesAnImageWithoutAMeterPlan();
    void newFileShowsTheSameRowsAgain();
    void loadFileOverUnsavedEditsAsksFirst();
};

void MeterWindowPlanFileTest::loadFileShowsTheChannelCountAndTheEditor()
{
    // Queued before window() is built, so the first "Load File" dialog answers with this
    // 25-channel plan.
    m_dialogs.fileNames = {writePlanFile("plan.txt", planText(25))};
    MeterWindow& w = window();

    button(w, "Cmd_Import")->click();

    // Exactly one dialog was asked, and its recorded text matches the open-plan dialog's title and
    // both filters.
    QCOMPARE(m_dialogs.asked, QStringList{OpenPlanDialog});
    QCOMPARE(messageLine(w), QString("25"));
    QCOMPARE(w.plan().channelCount, 25);
    // Row 0 holds the header line, so 25 channels make 26 rows and channel 25 sits on row 25.
    QCOMPARE(w.plan().grid.rowCount(), 26);
    QCOMPARE(w.plan().grid.cell(25, 0), std::string("25"));
    QCOMPARE(w.plan().grid.cell(25, 3), std::string("SAT 25"));
    QVERIFY(w.editor().isVisible());
    QVERIFY(m_sim->line.sent().empty());
}

void MeterWindowPlanFileTest::cancelledLoadFileChangesNothing()
{
    // The second answer is an empty name, which the window takes as a cancelled dialog.
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)), ""};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    QCOMPARE(messageLine(w), QString("3"));
    const PlanGrid loaded = w.plan().grid;

    button(w, "Cmd_Import")->click();

    QCOMPARE(m_dialogs.asked.size(), 2);
    // A cancelled load clears the count from the message line but keeps the sample plan's grid and
    // its three channels.
    QCOMPARE(messageLine(w), QString());
    QVERIFY(w.plan().grid == loaded);
    QCOMPARE(w.plan().channelCount, 3);
}

void MeterWindowPlanFileTest::loadFileReadsTheFactoryFilesPlan()
{
    const QString factory = m_dataDir->filePath("Tv3ovl.dll");
    toolbox::testing::writeFile(factory.toStdString(),
                                toolbox::testing::meterFactoryFileHolding(toolbox::testing::meterRecords(), 4));
    m_dialogs.fileNames = {factory};
    MeterWindow& w = window();

    button(w, "Cmd_Import")->click();

    // An image load names its source on the message line, while a text plan shows the bare count.
    QCOMPARE(messageLine(w), "4 channels from " + factory);
    QCOMPARE(w.plan().channelCount, 4);
    QCOMPARE(w.plan().grid.rowCount(), 5);
    const std::vector<std::string> first = {"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"};
    const std::vector<std::string> last = {"4",     "3276.7", "W",  "Hot-Bird 13.0/b 9xyz", "65535",
                                           "V",     "ON",     "65535", "65535"};
    for (int column = 0; column < 9; ++column) {
        QCOMPARE(w.plan().grid.cell(1, column), first[static_cast<std::size_t>(column)]);
        QCOMPARE(w.plan().grid.cell(4, column), last[static_cast<std::size_t>(column)]);
    }
    QVERIFY(w.editor().isVisible());
    // The editor judges the cells as it judges a text plan's: LO 65535 with
    // Freq 65535 gives no intermediate frequency a receiver takes.
    const QAbstractItemModel* cells = w.editor().findChild<QTableView*>("MSFlexGrid1")->model();
    // The editor's model leaves out row 0 and the NO. column. So index(0, 3) is channel 1's Freq
    // of 11494, with no tool tip, and index(3, 3) is channel 4's Freq of 65535, which must carry
    // one.
    QVERIFY(cells->index(0, 3).data(Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(!cells->index(3, 3).data(Qt::ToolTipRole).toString().isEmpty());
}

void MeterWindowPlanFileTest::loadFileRefusesAnImageWithoutAMeterPlan_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // after the file's path

    toolbox::Bytes badSlot = toolbox::testing::meterRecords();
    // Offset 32 + 23 is byte 23 of the second 32-byte slot, as the expected message states, and
    // 0x5A stands where a record needs 0xFF.
    badSlot[32 + 23] = 0x5A;
    const toolbox::Bytes factory = toolbox::testing::meterFactoryFileHolding(badSlot, 4);
    QTest::newRow("slot 2 no record") << "Tv3ovl.dll" << QByteArray(reinterpret_cast<const char*>(factory.data()),
                                                                     qsizetype(factory.size()))
                                      << ", slot 2: byte 23 is 0x5A, a channel record has 0xFF there";
    // A 64000-byte file of zeros named qkovl.dat must be refused with a pointer to the conversion
    // command, not read as a meter plan.
    QTest::newRow("finder image") << "qkovl.dat" << QByteArray(64000, 0)
                                  << " is a finder device image: this tool reads the meter's images (Tv3ovl.dll, "
                                     "testtxt.bin, temp.dat); toolbox plan from-image turns it into a plan of this "
                                     "tool";
}

void MeterWindowPlanFileTest::loadFileRefusesAnImageWithoutAMeterPlan()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString image = writePlanFile(qPrintable(name), file);
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)), image};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    const PlanGrid loaded = w.plan().grid;

    button(w, "Cmd_Import")->click();

    // The message is the image's full path followed by the row's text, which is why each message
    // cell begins with a comma or a blank.
    QCOMPARE(messageLine(w), image + message);
    QVERIFY(w.plan().grid == loaded);
    QCOMPARE(w.plan().channelCount, 3);
}

// "New File" after a load relabels row 0 and keeps the rows with the file's
// own numbers; closing the editor only hides it.
void MeterWindowPlanFileTest::newFileShowsTheSameRowsAgain()
{
    m_dialogs.fileNames = {writePlanFile("plan.txt", "No,Pos,Hemi,Name,F,P,T,S,L\r\n"
                                                     "7,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                                     "9,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600\r\n")};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    button(w, "cmd_Newplan")->click();
    const PlanGrid& grid = w.plan().grid;
    QVERIFY(w.editor().isVisible());
    // "New File" relabels row 0 with the standard titles and keeps the file's two channel lines as
    // rows 1 and 2.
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

    // Closing only hides the editor, so the second "New File" must show the very same editor
    // object with the grid unchanged.
    editor->close();
    QVERIFY(!editor->isVisible());
    button(w, "cmd_Newplan")->click();

    QCOMPARE(&w.editor(), editor);
    QVERIFY(editor->isVisible());
    QVERIFY(grid == shown);
}

void MeterWindowPlanFileTest::loadFileOverUnsavedEditsAsksFirst()
{
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText)),
                           writePlanFile("other.txt", planText(5))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();
    auto* grid = w.editor().findChild<QTableView*>("MSFlexGrid1");
    // Cell index(0, 2) is channel 1's Name; typing into Txt_Cell changes the plan and marks it
    // unsaved.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(w.editor().findChild<QLineEdit*>("Txt_Cell"), "EDITED");
    QCOMPARE(messageLine(w), QString());  // the count no longer holds
    const PlanGrid edited = w.plan().grid;

    // After No, the file dialog is never reached, so other.txt stays queued and the next click
    // with Yes loads its five channels.
    m_dialogs.answers = {false};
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
    // Save takes saved.txt from the fresh queue, and the following "Load File" takes third.txt.
    m_dialogs.fileNames = {saved, writePlanFile("third.txt", planText(2))};
    w.editor().findChild<QPushButton*>("Cmd_save")->click();
    QCOMPARE(messageLine(w), "Saved " + saved);
    const qsizetype asked = m_dialogs.asked.size();
    button(w, "Cmd_Import")->click();
    // A save leaves the plan counted as unchanged, so only the file dialog is recorded and
    // two-channel third.txt loads without a question.
    QCOMPARE(m_dialogs.asked.size(), asked + 1);  // the file dialog alone
    QCOMPARE(messageLine(w), QString("2"));
}

int runMeterWindowPlanFileTests(int argc, char** argv)
{
    // qExec runs every private slot and returns non-zero when any test function fails.
    MeterWindowPlanFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "meter_window_plan_files_test.moc"
