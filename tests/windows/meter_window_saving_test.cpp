// SPDX-License-Identifier: GPL-3.0-or-later
// The meter window's saving: "Save as" (C source) and "Save bin" into the
// working directory, and their failures on the message line.
#include "meter_window_fixture.h"
#include "window_suites.h"

// Checks the window's two exports, "Save as" (Command2, writing PagePlan.C) and "Save bin"
// (Command3, writing temp.dat), after a plan is loaded. Each test enters a working directory
// inside the fixture's data folder, because both files are written relative to the current
// directory. Its failure rows put a directory where a file must go, so that the write error
// reaches the message line.
class MeterWindowSavingTest : public QObject, public MeterWindowFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void saveCSourceAndImageFileWriteIntoTheWorkingDirectory();
    void saveFailuresShowOnTheMessageLine_data();
    void saveFailuresShowOnTheMessageLine();
};

void MeterWindowSavingTest::saveCSourceAndImageFileWriteIntoTheWorkingDirectory()
{
    writeSampleFactoryFile();
    // The current directory moves into the data folder, and the returned path is the one the
    // window's messages will contain.
    const QString work = enterWorkingDirectory();
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    // "Save as" must run first, because it builds the image that "Save bin" then writes.
    button(w, "Command2")->click();
    QCOMPARE(messageLine(w), "Wrote " + work + "/PagePlan.C");
    button(w, "Command3")->click();

    QCOMPARE(messageLine(w), "Wrote " + work + "/temp.dat");
    QCOMPARE(fileContents(work + "/PagePlan.C"),
             QByteArray("192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n"
                        "130,    'E',\"HOT BIRD 13C        \",  0xff, 0xff, 11723, 'V',29900, 10600, \r\n"
                        "300,    'W',\"Hispasat 1C         \",  0xff, 0xff, 12000, 'H',27500, 10750, \r\n"));
    // "Save as" built the image; no download put a reply into it.
    Bytes expected = toolbox::testing::samplePlanImage();
    // The sample image is cut or padded to the 60000 bytes temp.dat is expected to hold.
    expected.resize(60000);
    QCOMPARE(difference(toolbox::testing::readFile((work + "/temp.dat").toStdString()), expected), QString());
    QVERIFY(m_sim->line.sent().empty());
    // Neither export may land beside the program, where only the factory file belongs.
    QCOMPARE(QDir(m_programDir->path()).entryList(QDir::Files), QStringList{"Tv3ovl.dll"});
}

void MeterWindowSavingTest::saveFailuresShowOnTheMessageLine_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Save bin") << "Command3" << "temp.dat";
    QTest::newRow("Save as") << "Command2" << "PagePlan.C";
}

void MeterWindowSavingTest::saveFailuresShowOnTheMessageLine()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, fileName);
    writeSampleFactoryFile();
    const QString work = enterWorkingDirectory();
    // A directory of the file's name makes the write fail, with the system's "Is a directory"
    // text.
    QVERIFY(QDir(work).mkdir(fileName));  // a directory in the file's way
    m_dialogs.fileNames = {writePlanFile("plan.txt", QByteArray::fromStdString(SamplePlanText))};
    MeterWindow& w = window();
    button(w, "Cmd_Import")->click();

    button(w, buttonName.toLatin1().constData())->click();

    QCOMPARE(messageLine(w), "cannot write " + work + "/" + fileName + ": Is a directory");
}

int runMeterWindowSavingTests(int argc, char** argv)
{
    MeterWindowSavingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "meter_window_saving_test.moc"
