// SPDX-License-Identifier: GPL-3.0-or-later
// The command line `toolbox` as a user runs it: the program started as a
// process, against devsim on a pseudo-terminal where a device is needed, and
// judged by its exit status, what it prints, the files it writes and the
// image the device received.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <filesystem>
#include <sstream>

#include "devsim_run.h"
#include "plan_judgement_cases.h"
#include "sample_meter_plan.h"
#include "temp_dir.h"
#include "toolbox_process.h"

using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the `toolbox` program as a child process and checks its exit status, its printed output,
// the files it writes and the bytes that devsim received. The ToolboxCli fixture builds a
// temporary folder holding a two-channel meter plan, a factory image file and a device image file,
// and points the tools' data folders into it. Tests that need a device start devsim and pass its
// link as --port. The helpers build expected images from the hand-worked record tables: meterImage
// for the meter and withReply for the device's reply area. Each test either compares a whole image
// or file, or checks that a refused command left devsim with nothing received.
std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Copies each character of the string as one byte, with no terminator added.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A plan of two channels; the first is the example channel of the plan file.
const std::string MeterPlan =
    "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
    "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
    "2,13,W,HOT BIRD,12034,V,ON,22000,10600\r\n";

// Its two channel records, worked out by hand: position in tenths, W/E, name
// padded to 20, FF, 22K, frequency, H/V, symbol rate, LO, low bytes first.
const Bytes MeterRecords = {
    0xC0, 0x00, 0x45, 'S', 'A', 'T', ' ', 'A', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xFF, 0x00, 0xE6, 0x2C, 0x48, 0x6C, 0x6B, 0x16, 0x26,  // 192, E, SAT A1, OFF, 11494, H, 27500, 9750
    0x82, 0x00, 0x57, 'H', 'O', 'T', ' ', 'B', 'I', 'R', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xFF, 0xFF, 0x02, 0x2F, 0x56, 0xF0, 0x55, 0x68, 0x29,  // 130, W, HOT BIRD, ON, 12034, V, 22000, 10600
};

// rows2to4.xls (13 E HOT BIRD 11034 V 27500 9750; 19.2 E 19.2 12515 H 22000
// 10600; 30 W HISPASAT-1 11539 V 24500 9750) as finder records, worked out by
// hand: position, W/E, name, 0 0, frequency, H/V, symbol rate, LO, low bytes first.
const Bytes FinderRecords = {
    0x82, 0x00, 0x45, 'H', 'O', 'T', ' ', 'B', 'I', 'R', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0x00, 0x00, 0x1A, 0x2B, 0x56, 0x6C, 0x6B, 0x16, 0x26,
    0xC0, 0x00, 0x45, '1', '9', '.', '2', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0x00, 0x00, 0xE3, 0x30, 0x48, 0xF0, 0x55, 0x68, 0x29,
    0x2C, 0x01, 0x57, 'H', 'I', 'S', 'P', 'A', 'S', 'A', 'T', '-', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0x00, 0x00, 0x13, 0x2D, 0x56, 0xB4, 0x5F, 0x16, 0x26,
};

// The factory image file of the tests: a zero header, then stored bytes that
// vary within and across blocks.
Bytes factoryFile()
{
    // A 128-byte zero header comes before the 64000 stored bytes, so the file is 64128 bytes long.
    // The "too short (39 of 64128 bytes)" refusal below expects that same size.
    Bytes file(128 + 64000, 0);
    // Byte o holds o*5 + o/128, cut to 8 bits. The o/128 term shifts the pattern from one 128-byte
    // block to the next, so no two blocks are alike. For example, o = 130 gives 650 + 1 = 651,
    // which is stored as 139.
    for (int o = 0; o < 64000; ++o)
        file[128 + o] = static_cast<std::uint8_t>(o * 5 + o / 128);
    return file;
}

// MeterPlan's image: the factory image with the two records in the channel
// table (offset 1164, 229 slots up to 8491, the rest zero) and the count 00 02
// at 57342.
Bytes meterImage(int length)
{
    const Bytes factory = factoryFile();
    Bytes image(length);
    // Image byte o comes from stored byte o of the factory file, which sits at o + 128 because of
    // the header. length must not exceed 64000.
    for (int o = 0; o < length; ++o)
        image[o] = fromStored(factory[128 + o]);
    // 229 slots of 32 bytes are 7328 bytes, and 1164 + 7328 = 8492, the exclusive end. The whole
    // table is cleared before the two records go in at its start.
    std::fill(image.begin() + 1164, image.begin() + 8492, 0);
    std::copy(MeterRecords.begin(), MeterRecords.end(), image.begin() + 1164);
    image[57342] = 0x00;
    image[57343] = 0x02;
    return image;
}

// The device image file of the tests: no byte is 0.
Bytes deviceImageFile()
{
    // Byte o is o % 251 + 1, so values run from 1 to 251. Any zero in a patched copy must
    // therefore have been written by the tool.
    Bytes image(64000);
    for (int o = 0; o < 64000; ++o)
        image[o] = static_cast<std::uint8_t>(o % 251 + 1);
    return image;
}

Bytes withReply(Bytes image)
{
    // The device's reply overwrites the image from offset 57344, so the image must extend past
    // 57344 by at least the reply's length. std::copy does no bounds check.
    const Bytes reply = devsimReply();
    std::copy(reply.begin(), reply.end(), image.begin() + 57344);
    return image;
}

// A folder with the plan, the factory file and the device image file.
class ToolboxCli : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared. dir must therefore come before the
    // paths built by path() and before devsim, which is created on dir.path(). linkPath must come
    // after devsim.
    TempDir dir;
    QString plan = path("plan.txt");
    QString factory = path("Tv3ovl.dll");
    QString deviceImage = path("qkovl.dat");
    QString out = path("out");
    // The link this devsim serves is what the tests pass as --port. Only startDevsim makes devsim
    // run.
    DevsimRun devsim{dir.path()};
    QString linkPath = devsim.linkPath();

    void SetUp() override
    {
        // The user's data folders of the tools: <data>/Tv3ToolBox and <data>/Kp7ToolBox.
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        // The plan file gets CRLF line ends, written exactly as in MeterPlan.
        writeFile(dir / "plan.txt", bytesOf(MeterPlan));
        writeFile(dir / "Tv3ovl.dll", factoryFile());
        writeFile(dir / "qkovl.dat", deviceImageFile());
        // Exports and dumps write into "out". The meter tests compare testtxt.bin found there.
        std::filesystem::create_directory(dir / "out");
    }

    // Builds the absolute path of a name inside the temporary folder, as a QString ready for a
    // command line.
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }

    void startDevsim(const QStringList& arguments) { devsim.start(arguments); }
    Bytes received() const { return devsim.received(); }
};

// --no-line-timing lets the 61312-byte image, 479 blocks of 128 bytes, go through without waiting
// at line speed. Progress is printed every tenth of the blocks, so the first line comes at block
// 48.
TEST_F(ToolboxCli, MeterDownloadSendsThePlanImageAndKeepsWhatItSent)
{
    startDevsim({"--no-line-timing"});
    // Finished carries the exit status and the captured stdout and stderr as std::string.
    const Finished run = runToolbox({"meter", "download", plan, "--factory", factory, "--port", linkPath, "--out", out});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Not a terminal: plain lines, the blocks every tenth, the window's last message.
    EXPECT_TRUE(run.out.starts_with("Please Wait .....\nDownload ......\nblock 48 of 479, ")) << run.out;
    EXPECT_NE(run.out.find("\nblock 479 of 479, "), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nDownload Complete              \n")) << run.out;

    // received() is only compared once devsim has exited, so it holds the whole transfer.
    EXPECT_TRUE(devsim.exited()) << devsim.output();
    // The meter receives the factory-derived image with the plan records in it, and the device's
    // reply area is overwritten.
    const Bytes expected = withReply(meterImage(61312));
    EXPECT_TRUE(received() == expected);
    // The dump under --out must hold exactly the bytes the device got, reply area included.
    EXPECT_TRUE(readFile(dir / "out" / "testtxt.bin") == expected);
}

TEST_F(ToolboxCli, FinderDownloadPatchesTheDeviceImageInPlaceAndSendsIt)
{
    startDevsim({"--no-line-timing"});
    // Without --out, the finder's Plan.bin lands in the temporary folder beside qkovl.dat. The
    // tests read it from there.
    const Finished run = runToolbox({"finder", "download", FINDER_FIXTURES_DIR "/rows2to4.xls", "--device-image",
                             deviceImage, "--port", linkPath, "--quiet"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");  // --quiet
    EXPECT_EQ(run.err, "");

    // The plan area at 1150: the records, zeros up to 8382 (Plan.bin was
    // new), then the 0 at 8383.
    Bytes patched = deviceImageFile();
    // The zeros cover the whole plan area before the three 32-byte records are copied over its
    // start. deviceImageFile has no zero bytes, so every zero here comes from the tool.
    std::fill(patched.begin() + 1150, patched.begin() + 8384, 0);
    std::copy(FinderRecords.begin(), FinderRecords.end(), patched.begin() + 1150);
    // "In place" means the device image file itself now holds the patched bytes.
    EXPECT_TRUE(readFile(dir / "qkovl.dat") == patched);
    EXPECT_TRUE(readFile(dir / "Plan.bin") == FinderRecords);

    EXPECT_TRUE(devsim.exited()) << devsim.output();
    // Only the first 57984 bytes of the patched image go to the finder. withReply then writes the
    // reply over them from 57344 on.
    const Bytes sent(patched.begin(), patched.begin() + 57984);
    EXPECT_TRUE(received() == withReply(sent));
}

// The record of what was sent is checked before the port opens: no minutes
// of sending end in a failure. A link or pipe planted at its name is refused
// and left as it is.
TEST_F(ToolboxCli, MeterDownloadWhoseDumpCannotBeWrittenIsRefusedBeforeSending)
{
    // The link's target holds 1, 2, 3. Any write that followed the link would change it, and the
    // last check would fail.
    writeFile(dir / "target", Bytes{1, 2, 3});
    std::filesystem::create_directory(dir / "linked");
    std::filesystem::create_symlink(dir / "target", dir / "linked" / "testtxt.bin");
    std::filesystem::create_directory(dir / "piped");
    // A named pipe at the dump's name. Opening it to write could block until a reader appears.
    ASSERT_EQ(mkfifo((dir / "piped" / "testtxt.bin").c_str(), 0600), 0);
    struct Case {
        const char* folder;
        std::string reason;
    };
    // The folder "none" is never created, so the dump path has no parent folder.
    const Case cases[] = {
        {"none", "No such file or directory"},
        {"linked", "a symbolic link, which is not followed"},
        {"piped", "not a regular file"},
    };
    // One devsim serves all three cases. Each refused run must leave it with nothing received,
    // which shows the port was never written.
    startDevsim({"--no-line-timing"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = path(c.folder);
        const Finished run =
            runToolbox({"meter", "download", plan, "--factory", factory, "--port", linkPath, "--out", folder});
        EXPECT_EQ(run.status, 3);
        // The refusal names the full dump path and the system's or the tool's reason, after "Not
        // sent:".
        EXPECT_EQ(run.err, "Not sent: cannot write " + (folder + "/testtxt.bin").toStdString() + ": " + c.reason + "\n");
        EXPECT_TRUE(devsim.receivedNothing());
    }
    EXPECT_EQ(readFile(dir / "target"), (Bytes{1, 2, 3}));
}

TEST_F(ToolboxCli, RefusalsBeforeThePortSayWhyWithTheirStatus)
{
    // Row 2's LO of 70000 is the only fault in this plan.
    writeFile(dir / "bad.txt", bytesOf("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                       "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                       "2,13,W,HOT BIRD,11034,V,ON,22000,70000\r\n"));
    // 39 bytes is far short of the 64128 a factory file needs.
    writeFile(dir / "short.dll", Bytes(39, 0xEE));
    // Reading these would wait for a writer, or never end.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.txt");
    // No device anywhere: a command that got as far as the port would end with 4.
    const QString noPort = path("ttyNONE");
    // The tool also looks for Tv3ovl.dll and qkovl.dat beside its own program. The "missing"
    // messages name that folder first and the data folder second.
    const std::string programFolder = std::filesystem::path(TOOLBOX_PATH).parent_path().string();
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        std::string err;
    };
    // Status 3 is expected for input the tool refuses, and 2 for command-line mistakes, which also
    // print a "Try ... --help" line.
    const Case cases[] = {
        {"PlanRefused",
         {"meter", "download", path("bad.txt"), "--factory", factory, "--port", noPort},
         3,
         "Row 2: LO 70000 is out of range 0..65535\n"},
        {"PlanMissing",
         {"meter", "download", path("none.txt"), "--factory", factory, "--port", noPort},
         3,
         "cannot read " + path("none.txt").toStdString() + ": No such file or directory\n"},
        {"PlanIsAPipe",
         {"meter", "download", path("pipe"), "--factory", factory, "--port", noPort},
         3,
         "cannot read " + path("pipe").toStdString() + ": not a regular file\n"},
        {"PlanIsAFolder",
         {"meter", "check", path("folder.txt")},
         3,
         "cannot read " + path("folder.txt").toStdString() + ": not a regular file\n"},
        {"PlanIsEndless", {"meter", "check", "/dev/zero"}, 3, "cannot read /dev/zero: not a regular file\n"},
        {"FactoryFileIsAPipe",
         {"meter", "restore", "--factory", path("pipe"), "--port", noPort},
         3,
         "Cannot restore: cannot read " + path("pipe").toStdString() + ": not a regular file\n"},
        {"WorkbookIsAPipe",
         {"finder", "check", path("pipe")},
         3,
         "Cannot open " + path("pipe").toStdString() + ": not a regular file\n"},
        {"FactoryFileMissing",
         {"meter", "restore", "--factory", path("none.dll"), "--port", noPort},
         3,
         "Cannot restore: none.dll missing\n"},
        {"FactoryFileShort",
         {"meter", "restore", "--factory", path("short.dll"), "--port", noPort},
         3,
         "Cannot restore: short.dll too short (39 of 64128 bytes)\n"},
        {"FactoryFileNowhere",
         {"meter", "restore", "--port", noPort},
         3,
         "Tv3ovl.dll missing: it is neither in " + programFolder + " nor in " + path("data/Tv3ToolBox").toStdString() +
             "\n"},
        {"DeviceImageNowhere",
         {"finder", "download", FINDER_FIXTURES_DIR "/row2_only.xls", "--port", noPort},
         3,
         "qkovl.dat missing: it is neither in " + programFolder + " nor in " + path("data/Kp7ToolBox").toStdString() +
             "\n"},
        {"FrequencyTheFinderCannotStore",
         {"finder", "download", FINDER_FIXTURES_DIR "/frequency_above_32767.xls", "--device-image", deviceImage,
          "--port", noPort},
         3,
         "Row 2: frequency 40000 cannot be stored; the finder takes at most 32767\n"},
        {"DeviceImageMissing",
         {"finder", "download", FINDER_FIXTURES_DIR "/row2_only.xls", "--device-image", path("missing.dat"),
          "--port", noPort},
         3,
         "Cannot build the device image: missing.dat missing\n"},
        {"TraceThatCannotBeWritten",
         {"meter", "download", plan, "--factory", factory, "--port", noPort, "--trace", path("no/such/trace.log")},
         3,
         "cannot write the trace " + path("no/such/trace.log").toStdString() + ": No such file or directory\n"},
        {"PortThatIsNoPort",
         {"meter", "download", plan, "--factory", factory, "--port", "COM9"},
         2,
         "toolbox meter download: \"COM9\" is not a port here: choose COM1 to COM8 or type a device such as "
         "/dev/ttyUSB0\nTry 'toolbox meter download --help'.\n"},
        {"OptionTheCommandDoesNotTake",
         {"meter", "check", plan, "--port", "COM2"},
         2,
         "toolbox meter check: Unknown option 'port'.\nTry 'toolbox meter check --help'.\n"},
        {"OptionNoCommandTakes",
         {"meter", "check", "--bogus", plan},
         2,
         "toolbox meter check: Unknown option 'bogus'.\nTry 'toolbox meter check --help'.\n"},
        {"NoTool", {}, 2, "toolbox: name a tool: meter, finder, plan or ports\nTry 'toolbox --help'.\n"},
    };
    // Every case runs without devsim. The case name is attached to each failure so a mismatch
    // shows which one failed.
    for (const Case& c : cases) {
        const Finished run = runToolbox(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
    // No refused finder command, including the one with an unstorable frequency, may have written
    // into qkovl.dat.
    EXPECT_TRUE(readFile(dir / "qkovl.dat") == deviceImageFile()) << "a refused plan patched the device image";
}

// The reader program reads the workbooks: beside `toolbox` (a build folder,
// a copied folder), else in the installed helpers' folder. One that crashes
// ends only itself.
TEST_F(ToolboxCli, WorkbookWhoseReaderCrashesIsRefusedWithStatus3)
{
    // Two layouts are tried: the reader beside the program, and the reader in
    // usr/libexec/satellite-toolbox next to usr/bin.
    const struct {
        const char* programFolder;
        const char* readerFolder;
    } layouts[] = {
        {"program", "program"},
        {"usr/bin", "usr/libexec/satellite-toolbox"},
    };
    for (const auto& layout : layouts) {
        std::filesystem::create_directories(dir / layout.programFolder);
        std::filesystem::create_directories(dir / layout.readerFolder);
        // A copy of the built toolbox is placed in each layout, so it looks for its reader
        // relative to that copy.
        std::filesystem::copy_file(TOOLBOX_PATH, dir / layout.programFolder / "toolbox");
        const std::filesystem::path reader = dir / layout.readerFolder / "toolbox-workbook-reader";
        writeFile(reader, bytesOf("#!/bin/sh\nkill -ABRT $$\n"));
        // owner_all makes the script executable by its owner, which lets the tool start it.
        std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
        QProcess process;
        process.setProcessEnvironment(cleanEnvironment());
        process.start(QString::fromStdString((dir / layout.programFolder / "toolbox").string()),
                      {"finder", "check", FINDER_FIXTURES_DIR "/row2_only.xls"});
        // A run that never finishes stops the test, since the remaining checks would read from a
        // running process.
        ASSERT_TRUE(process.waitForFinished(ToolboxRunTimeoutMs)) << layout.readerFolder;
        // NormalExit with code 3 shows that the reader's abort ended only the reader, not toolbox.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << layout.readerFolder;
        EXPECT_EQ(process.exitCode(), 3) << layout.readerFolder;
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "Cannot import " FINDER_FIXTURES_DIR "/row2_only.xls: the workbook cannot be read (the reader "
                  "stopped on signal 6, Aborted)\n")
            << layout.readerFolder;
    }
}

TEST_F(ToolboxCli, PortThatCannotBeOpenedEndsWithStatus4)
{
    // The path does not exist, so opening it fails and the tool ends with status 4.
    const QString noPort = path("ttyNONE");
    const Finished run = runToolbox({"meter", "download", plan, "--factory", factory, "--port", noPort});
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.err.starts_with("Cannot open " + noPort.toStdString() + ": ")) << run.err;

    // COM2 stands for the device the environment names.
    QProcessEnvironment environment = cleanEnvironment();
    // With TOOLBOX_COM2 set, COM2 stands for the missing path. The error then names both COM2 and
    // the device it maps to.
    environment.insert("TOOLBOX_COM2", noPort);
    const Finished com2 =
        runToolbox({"meter", "download", plan, "--factory", factory, "--out", out, "--port", "COM2"}, environment);
    EXPECT_EQ(com2.status, 4);
    EXPECT_TRUE(com2.err.starts_with("Cannot open COM2 (" + noPort.toStdString() + "): ")) << com2.err;
}

TEST_F(ToolboxCli, PortsListWhatCom1To8StandFor)
{
    QProcessEnvironment environment = cleanEnvironment();
    // COM3 points at a path that does not exist, and COM4 at the factory file, which exists but is
    // no device.
    environment.insert("TOOLBOX_COM3", path("no-link"));
    environment.insert("TOOLBOX_COM4", factory);
    const Finished run = runToolbox({"ports"}, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream printed(run.out);
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    // One line is printed per COM1 to COM8. Fewer lines would make the indexing below run out of
    // range, so the count is asserted first.
    ASSERT_EQ(lines.size(), 8u) << run.out;
    for (int n = 1; n <= 8; ++n) {
        if (n != 3 && n != 4) {
            // Ports without a variable map to a device under /dev. Only the prefix is checked,
            // since which device depends on the platform.
            EXPECT_TRUE(lines[n - 1].starts_with("COM" + std::to_string(n) + " (/dev/")) << lines[n - 1];
        }
    }
    // A device that is not there is marked.
    EXPECT_EQ(lines[2], "COM3 (" + (dir / "no-link").string() + "): no such device");
    // An existing path is listed without a mark, even though it is a plain file.
    EXPECT_EQ(lines[3], "COM4 (" + factory.toStdString() + ")");
}

TEST_F(ToolboxCli, DeviceThatFallsSilentOrHangsUpEndsWithStatus5)
{
    struct Case {
        const char* name;
        QStringList devsim;
        QStringList arguments;
        std::string err;
    };
    // devsim is told to stay silent from the start, to stop answering after block 3, or to hang up
    // after 5. Each case expects status 5 and its own message.
    const Case cases[] = {
        {"MeterHandshakeUnanswered",
         {"--handshake-bytes", "0"},
         {"meter", "download", plan, "--factory", factory, "--out", out},
         "Download failed               : the meter did not answer the start byte\n"},
        {"FinderBlockUnanswered",
         {"--silent-after", "3"},
         {"finder", "download", FINDER_FIXTURES_DIR "/row2_only.xls", "--device-image", deviceImage},
         "Download Failure of  Hn4.....: the finder did not answer block 4\n"},
        {"MeterHungUp",
         {"--hang-up-after", "5"},
         {"meter", "download", plan, "--factory", factory, "--out", out},
         "Download failed : Connection lost on " + linkPath.toStdString() + ": the device hung up\n"},
    };
    for (const Case& c : cases) {
        // A fresh devsim is started for each case, always without line timing and with the case's
        // own options added.
        startDevsim(QStringList{"--no-line-timing"} << c.devsim);
        // c is const, so its arguments are copied into a new list before --port and the link are
        // appended.
        const Finished run = runToolbox(QStringList(c.arguments) << "--port" << linkPath);
        EXPECT_EQ(run.status, 5) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        // devsim's transfer ended with the tool's exit, however far it got.
        EXPECT_TRUE(devsim.exited()) << c.name << ": " << devsim.output();
    }
}

TEST_F(ToolboxCli, QuestionableValuesAreListedAndSentOnlyWithForce)
{
    // Row 2's frequency typed with a letter O: read as 12.
    writeFile(dir / "typo.txt", bytesOf("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                        "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                        "2,13,W,HOT BIRD,12O34,V,ON,22000,10600\r\n"));
    // The question block gives the count, then one line per value. check prints it to stdout,
    // while refusals print it to stderr.
    const std::string question = "1 value looks wrong:\nRow 2: Freq \"12O34\" is read as 12\n";

    // A plan with only questions passes check with status 0.
    const Finished check = runToolbox({"meter", "check", path("typo.txt")});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "typo.txt: 2 channels, no faults\n" + question);

    // Refusals and questions apart; only the refusals make it fail.
    writeFile(dir / "both.txt", bytesOf("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                        "1,19.2,E,SAT A1,11494,H,OFF,27500,70000\r\n"
                                        "2,13,W,HOT BIRD,12O34,V,ON,22000,10600\r\n"));
    // Refusals come first and the questions follow, both on stderr. The refusal alone sets status
    // 3.
    const Finished both = runToolbox({"meter", "check", path("both.txt")});
    EXPECT_EQ(both.status, 3);
    EXPECT_EQ(both.err, "Row 1: LO 70000 is out of range 0..65535\n" + question);

    const QString noPort = path("ttyNONE");
    // Without --force a question stops the download before the port. ttyNONE is never reached, so
    // the status is 3 and not 4.
    const Finished refused = runToolbox({"meter", "download", path("typo.txt"), "--factory", factory, "--port", noPort});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, question + "Nothing was sent; --force sends the plan as it is read\n");

    startDevsim({"--no-line-timing"});
    // With --force the plan is sent as read, so row 2's frequency goes out as 12.
    const Finished forced = runToolbox({"meter", "download", path("typo.txt"), "--force", "--factory", factory,
                                     "--port", linkPath, "--out", out, "--quiet"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(devsim.exited()) << devsim.output();
    Bytes expected = withReply(meterImage(61312));
    // Records are 32 bytes long, so row 2 starts at 1164 + 32. Its frequency sits after the 2
    // position bytes, the W/E byte, 20 name bytes and the FF and 22K bytes, which makes 25.
    expected[1164 + 32 + 25] = 12;  // row 2's frequency, low byte first
    expected[1164 + 32 + 26] = 0;
    EXPECT_TRUE(received() == expected);
}

TEST_F(ToolboxCli, FinderAsksAboutAWrongIntermediateFrequencyLikeTheMeter)
{
    // 11494 MHz on the 10600 MHz oscillator: 894 MHz, below what a receiver takes.
    writeFile(dir / "if.txt", bytesOf("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                      "1,19.2,E,ASTRA,11494,H,ON,27500,10600\r\n"));
    // The finder reads workbooks, so the text plan is first converted to xlsx. A failed conversion
    // would make every later check meaningless.
    ASSERT_EQ(runToolbox({"plan", "convert", path("if.txt"), path("if.xlsx")}).status, 0);
    const std::string question = "1 value looks wrong:\nRow 2: frequency 11494 with LO 10600 gives an intermediate "
                                 "frequency of 894 MHz, outside 950..2150\n";

    const Finished check = runToolbox({"finder", "check", path("if.xlsx")});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "if.xlsx: 1 entry, no faults\n" + question);

    const QString noPort = path("ttyNONE");
    // The image is read before the refused download so that any patching would show.
    const Bytes image = readFile(deviceImage.toStdString());
    const Finished refused =
        runToolbox({"finder", "download", path("if.xlsx"), "--device-image", deviceImage, "--port", noPort});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, question + "Nothing was sent; --force sends the plan as it is read\n");
    EXPECT_TRUE(readFile(deviceImage.toStdString()) == image) << "the device image was patched";

    // With --force the plan goes on to the port (which is not there).
    const Finished forced = runToolbox(
        {"finder", "download", path("if.xlsx"), "--force", "--device-image", deviceImage, "--port", noPort});
    EXPECT_EQ(forced.status, 4) << forced.err;
}

TEST_F(ToolboxCli, ChecksListEveryFaultOrPassTheCleanPlan)
{
    // Row 1 has an empty W/E and a frequency of 70000. Row 3 has a negative longitude, an empty
    // H/V and an SR of -1. Row 2 is fine.
    writeFile(dir / "bad.txt", bytesOf("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                       "1,19.2,,SAT A1,70000,H,OFF,27500,9750\r\n"
                                       "2,13,E,HOT BIRD,11034,V,OFF,27500,9750\r\n"
                                       "3,-4,E,X,11034,,OFF,-1,9750\r\n"));
    const Finished bad = runToolbox({"meter", "check", path("bad.txt")});
    EXPECT_EQ(bad.status, 3);
    // Every fault of every row is listed, in row order, not just the first one found.
    EXPECT_EQ(bad.err,
              "Row 1: W/E is empty\n"
              "Row 1: Freq 70000 is out of range 0..65535\n"
              "Row 3: Longitude -4 is out of range 0..3276.7\n"
              "Row 3: H/V is empty\n"
              "Row 3: SR -1 is out of range 0..65535\n");

    const Finished good = runToolbox({"meter", "check", plan});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "plan.txt: 2 channels, no faults\n");

    const Finished badWorkbook = runToolbox({"finder", "check", FINDER_FIXTURES_DIR "/frequency_above_32767.xlsx"});
    EXPECT_EQ(badWorkbook.status, 3);
    EXPECT_EQ(badWorkbook.err, "Row 2: frequency 40000 cannot be stored; the finder takes at most 32767\n");

    const Finished longPlan = runToolbox({"finder", "check", FINDER_FIXTURES_DIR "/entries_227.ods"});
    EXPECT_EQ(longPlan.status, 3);
    // 227 entries is one more than the finder holds.
    EXPECT_EQ(longPlan.err, "The plan has 227 entries; the finder holds 226\n");

    const Finished goodWorkbook = runToolbox({"finder", "check", FINDER_FIXTURES_DIR "/rows2to4.xls"});
    EXPECT_EQ(goodWorkbook.status, 0) << goodWorkbook.err;
    EXPECT_EQ(goodWorkbook.out, "rows2to4.xls: 3 entries, no faults\n");
}

TEST_F(ToolboxCli, ExportsWriteTheirFilesIntoTheOutputFolder)
{
    const QString workbook = FINDER_FIXTURES_DIR "/rows2to4.xls";
    struct Case {
        QStringList arguments;
        const char* file;
        Bytes content;
    };
    // save-bin is given no --factory. It has to find Tv3ovl.dll in <data>/Tv3ToolBox, so a copy is
    // placed there.
    std::filesystem::create_directories(dir / "data" / "Tv3ToolBox");
    std::filesystem::copy_file(dir / "Tv3ovl.dll", dir / "data" / "Tv3ToolBox" / "Tv3ovl.dll");
    // save-bin writes 60000 bytes of the plan image, not the 61312 that a download sends.
    const Bytes meterSaveBin = meterImage(60000);
    const Case cases[] = {
        {{"meter", "export-c", plan, "--factory", factory},
         "PagePlan.C",
         bytesOf("192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n"
                 "130,    'W',\"HOT BIRD            \",  0xff, 0xff, 12034, 'V',22000, 10600, \r\n")},
        // The factory image file from the user's data folder.
        {{"meter", "save-bin", plan}, "temp.dat", meterSaveBin},
        {{"finder", "export-text", workbook},
         "Plan.txt",
         bytesOf("130,    'E', \"HOT BIRD            \" , 11034, 'V', 27500,  9750, \r\n"
                 "192,    'E', \"19.2                \" , 12515, 'H', 22000, 10600, \r\n"
                 "300,    'W', \"HISPASAT-1          \" , 11539, 'V', 24500,  9750, \r\n")},
        {{"finder", "export-c", workbook},
         "Plan.C",
         bytesOf("130,    'E',\"HOT BIRD            \",  0xff, 0xff, 11034, 'V',27500,  9750, \r\n"
                 "192,    'E',\"19.2                \",  0xff, 0xff, 12515, 'H',22000, 10600, \r\n"
                 "300,    'W',\"HISPASAT-1          \",  0xff, 0xff, 11539, 'V',24500,  9750, \r\n")},
        {{"finder", "save-bin", workbook}, "Plan.bin", FinderRecords},
    };
    for (const Case& c : cases) {
        // Each export writes into "out" and prints the full path it wrote.
        const Finished run = runToolbox(QStringList(c.arguments) << "--out" << out);
        const std::filesystem::path written = dir / "out" / c.file;
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, "Wrote " + written.string() + "\n");
        EXPECT_TRUE(readFile(written) == c.content) << c.file;
    }
}

TEST_F(ToolboxCli, CtrlCStopsTheTransferAtOnceAndClosesThePort)
{
    // Without --no-line-timing devsim runs at line speed, so the transfer is still going when the
    // signal arrives.
    startDevsim({});  // at line speed: the transfer takes long enough to be interrupted
    const QString trace = path("trace.log");
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment());
    process.start(TOOLBOX_PATH, {"meter", "download", plan, "--factory", factory, "--port", linkPath, "--out", out,
                                 "--trace", trace});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray progress;
    // Stdout is read until a progress line shows the transfer has begun. The loop gives up after
    // any wait of 10 s with no output.
    while (!progress.contains("block ") && process.waitForReadyRead(10000))
        progress += process.readAllStandardOutput();
    ASSERT_TRUE(progress.contains("block ")) << progress.toStdString();

    QElapsedTimer stopping;
    stopping.start();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(2000));
    // The tool must stop within one second of the signal, not finish the block or the transfer
    // first.
    EXPECT_LT(stopping.elapsed(), 1000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 130 shows the tool handled the signal itself rather than being
    // killed by it.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "Interrupted by Ctrl+C: nothing more was sent and the port is closed\n");

    // The port was closed, and the end byte never reached the device: it
    // wrote no image.
    const std::string log = text(readFile(trace.toStdString()));
    // On failure, only the last 200 characters of the trace are shown.
    EXPECT_TRUE(log.ends_with(" close\n")) << log.substr(log.size() > 200 ? log.size() - 200 : 0);
    // devsim does not exit on its own here, so it is stopped. Having received nothing shows the
    // end byte never reached it.
    EXPECT_TRUE(devsim.process().stop(DevsimExitTimeoutMs));
    EXPECT_TRUE(devsim.receivedNothing());
}

TEST(ToolboxHelp, EachCommandHasItsOwnUsage)
{
    // Each row holds the tool, the command and the first line its --help must print.
    const char* usages[][3] = {
        {"meter", "restore", "Usage: toolbox meter restore [options]\n"},
        {"meter", "download", "Usage: toolbox meter download [options] PLAN.txt\n"},
        {"meter", "check", "Usage: toolbox meter check [options] PLAN.txt\n"},
        {"meter", "export-c", "Usage: toolbox meter export-c [options] PLAN.txt\n"},
        {"meter", "save-bin", "Usage: toolbox meter save-bin [options] PLAN.txt\n"},
        {"finder", "download", "Usage: toolbox finder download [options] WORKBOOK\n"},
        {"finder", "check", "Usage: toolbox finder check [options] WORKBOOK\n"},
        {"finder", "export-text", "Usage: toolbox finder export-text [options] WORKBOOK\n"},
        {"finder", "export-c", "Usage: toolbox finder export-c [options] WORKBOOK\n"},
        {"finder", "save-bin", "Usage: toolbox finder save-bin [options] WORKBOOK\n"},
        {"plan", "satellites", "Usage: toolbox plan satellites [options] [TEXT]\n"},
        {"plan", "lnbs", "Usage: toolbox plan lnbs [options]\n"},
        {"plan", "from-satellites", "Usage: toolbox plan from-satellites [options] NAME...\n"},
        {"plan", "convert", "Usage: toolbox plan convert [options] IN OUT\n"},
    };
    for (const auto& usage : usages) {
        const Finished run = runToolbox({usage[0], usage[1], "--help"});
        EXPECT_EQ(run.status, 0) << usage[1];
        EXPECT_TRUE(run.out.starts_with(usage[2])) << run.out;
        // Every usage text also describes the exit statuses.
        EXPECT_NE(run.out.find("Exit status:"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << usage[0] << ' ' << usage[1];
    }
}

}  // namespace

// The shared table of plans: check lists every refusal and question of every
// row, convert refuses what check refuses and writes nothing.
TEST_F(ToolboxCli, CheckAndConvertJudgeAPlanAsTheMeterToolDoes)
{
    // Each case's rows are written as a CSV meter plan under the same header as MeterPlan.
    for (const JudgementCase& c : judgementCases()) {
        std::string planText = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
        for (const PlanRow& row : c.rows) {
            std::string line;
            // Cells are joined with commas and rows end with CRLF.
            for (const std::string& cell : row)
                line += (line.empty() ? "" : ",") + cell;
            planText += line + "\r\n";
        }
        writeFile(dir / "case.txt", bytesOf(planText));
        std::string refusals, questions;
        int questionCount = 0;
        // Each finding is either a refusal or a question. Only questions are counted, for the "N
        // value(s) look(s) wrong" header.
        for (const ExpectedFinding& finding : c.findings) {
            if (finding.refused) {
                refusals += finding.line + "\n";
            } else {
                questions += finding.line + "\n";
                ++questionCount;
            }
        }
        // The header is singular for one question and plural otherwise, and it is left out when
        // there are no questions.
        const std::string questionList =
            questionCount == 0 ? ""
                               : std::to_string(questionCount) + (questionCount == 1 ? " value looks" : " values look") +
                                     " wrong:\n" + questions;

        const Finished check = runToolbox({"meter", "check", path("case.txt")});
        // Any xlsx left by the previous case is removed, so the existence check below sees only
        // this run's output.
        std::filesystem::remove(dir / "case.xlsx");
        const Finished convert = runToolbox({"plan", "convert", path("case.txt"), path("case.xlsx")});
        // Without refusals both commands pass. With any refusal both end with 3.
        if (refusals.empty()) {
            EXPECT_EQ(check.status, 0) << c.name << check.err;
            EXPECT_EQ(check.out, "case.txt: " + std::to_string(c.channels) +
                                     (c.channels == 1 ? " channel" : " channels") + ", no faults\n" + questionList)
                << c.name;
            EXPECT_EQ(convert.status, 0) << c.name << convert.err;
            // convert reports the row count, singular for one row.
            EXPECT_EQ(convert.out, "Wrote " + (dir / "case.xlsx").string() + ": " + std::to_string(c.channels) +
                                       (c.channels == 1 ? " row\n" : " rows\n"))
                << c.name;
        } else {
            EXPECT_EQ(check.status, 3) << c.name;
            EXPECT_EQ(check.err, refusals + questionList) << c.name;
            EXPECT_EQ(convert.status, 3) << c.name;
            // convert lists only the refusals, never the questions, and writes no file.
            EXPECT_EQ(convert.err, refusals) << c.name;
            EXPECT_FALSE(std::filesystem::exists(dir / "case.xlsx")) << c.name;
        }
    }
}

// The demos' plans go to a device without a question.
TEST_F(ToolboxCli, TheSamplePlansAreJudgedFine)
{
    // The sample plans must pass with no faults and no questions.
    const Finished meter = runToolbox({"meter", "check", SAMPLES_DIR "/plan.txt"});
    EXPECT_EQ(meter.status, 0) << meter.err;
    EXPECT_EQ(meter.out, "plan.txt: 8 channels, no faults\n");
    const Finished finder = runToolbox({"finder", "check", SAMPLES_DIR "/Plan.xls"});
    EXPECT_EQ(finder.status, 0) << finder.err;
    EXPECT_EQ(finder.out, "Plan.xls: 6 entries, no faults\n");
}
