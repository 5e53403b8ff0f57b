// Downloads through the Qt platform to devsim over a real pseudo-terminal:
// the tool's serial port, event loop and timers against a separate device
// process, checked by the image the device received. Also the Qt port's own
// failures, on a pseudo-terminal the test holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "devsim/devsim_process.h"
#include "devsim/pseudo_terminal.h"
#include "finder/finder_download.h"
#include "link/block_transfer.h"
#include "link/qt/qt_platform.h"
#include "link_fixture.h"
#include "meter/factory_restore.h"
#include "meter/meter_download.h"
#include "temp_dir.h"

using namespace toolbox::meter;
using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;
using toolbox::devsim::DevsimProcess;
using toolbox::testing::RecordingView;

namespace {

constexpr int ExitTimeoutMs = 5000;

// The stored factory byte to the image byte: complement, then swap the halves.
constexpr std::uint8_t fromStored(std::uint8_t stored)
{
    const auto c = static_cast<std::uint8_t>(~stored);
    return static_cast<std::uint8_t>((c & 0x0F) << 4 | c >> 4);
}
static_assert(fromStored(0xA5) == 0xA5 && fromStored(0x00) == 0xFF && fromStored(0x0F) == 0x0F &&
              fromStored(0x12) == 0xDE);

// The plan image the tests download: varies within and across blocks.
Image planImage()
{
    Image image{};
    for (int o = 0; o < ImageSize; ++o)
        image[o] = static_cast<std::uint8_t>(o * 31 + o / 256);
    return image;
}

// devsim's handshake answer when no reply file is given: (k * 7 + 3) & 0xFF.
Bytes defaultReply()
{
    Bytes reply(ReplyLength);
    for (int k = 0; k < ReplyLength; ++k)
        reply[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    return reply;
}

// A reply file's bytes: starts with 6, so block 1 goes out without the resend pause.
Bytes replyStartingWithAck()
{
    Bytes reply(ReplyLength);
    for (int k = 0; k < ReplyLength; ++k)
        reply[k] = static_cast<std::uint8_t>(255 - k);
    reply[0] = 6;
    return reply;
}

// What the device must receive: the first `length` image bytes with the
// reply region holding its own handshake answer.
Bytes expectedImage(const Image& image, int length, const Bytes& reply)
{
    Bytes expected(image.begin(), image.begin() + length);
    std::copy(reply.begin(), reply.end(), expected.begin() + ReplyRegionOffset);
    return expected;
}

// One tool window's link to a devsim started for the test, on COM1.
class DevsimLink : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString linkPath = dir.filePath("ttyDEVSIM");
    QString imagePath = dir.filePath("received.bin");
    QString reportPath = dir.filePath("report.txt");
    std::unique_ptr<DevsimProcess> devsim;

    QtPlatform qt;
    RecordingView view;
    SerialLink link{qt.platform(), view};
    BlockTransfer transfer{link};

    // Starts devsim on a link that COM1 names, reporting to the test's files;
    // with `once` it exits after the first transfer.
    void startDevsim(QStringList arguments, bool once = true)
    {
        ASSERT_TRUE(dir.isValid());
        arguments << "--link" << linkPath << "--image-out" << imagePath << "--report" << reportPath;
        if (once)
            arguments << "--once";
        devsim = std::make_unique<DevsimProcess>(arguments);
        ::setenv("TOOLBOX_COM1", linkPath.toLocal8Bit().constData(), 1);
    }

    QString writeReplyFile(const Bytes& reply)
    {
        const QString path = dir.filePath("reply.bin");
        writeFile(path.toStdString(), reply);
        return path;
    }

    // Lets devsim finish and returns its report.
    QString report()
    {
        EXPECT_TRUE(devsim->waitForExit(ExitTimeoutMs)) << devsim->output().toStdString();
        QFile file(reportPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no report from devsim: " << devsim->output().toStdString();
        return QString::fromUtf8(file.readAll());
    }
};

struct CleanDownload {
    const char* name;
    bool lineTiming;
    bool replyFile;  // else devsim's default answer
};

class CleanMeterDownload : public DevsimLink, public ::testing::WithParamInterface<CleanDownload> {};

TEST_P(CleanMeterDownload, DeliversTheImageWithTheDevicesReplyInIt)
{
    const CleanDownload& c = GetParam();
    QStringList arguments;
    const Bytes reply = c.replyFile ? replyStartingWithAck() : defaultReply();
    if (c.replyFile)
        arguments << "--reply" << writeReplyFile(reply);
    if (!c.lineTiming)
        arguments << "--no-line-timing";
    startDevsim(arguments);

    Image image = planImage();
    const TransferResult result = transfer.run(image, meterDownloadProfile());

    EXPECT_EQ(result.outcome, TransferOutcome::Completed) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Download Complete              ");
    EXPECT_FALSE(link.portIsOpen());
    EXPECT_FALSE(view.lampOpen);
    ASSERT_GE(view.progress.size(), 3u);
    EXPECT_EQ(view.progress[view.progress.size() - 2], 479);
    EXPECT_EQ(view.lastProgress(), 0);
    // The tool kept the device's answer in its image.
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), image.begin() + ReplyRegionOffset));

    const QString text = report();
    EXPECT_TRUE(text.contains("transfer: finished\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("blocks accepted: 479\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("frames NAKed: 0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("bytes received: 63709\n")) << text.toStdString();  // 1 + 479 x 133 + 1
    const Bytes received = readFile(imagePath.toStdString());
    ASSERT_EQ(received.size(), 61312u);
    EXPECT_TRUE(received == expectedImage(planImage(), 61312, reply));
}

INSTANTIATE_TEST_SUITE_P(Devsim, CleanMeterDownload,
                         ::testing::Values(CleanDownload{"Instant", false, false},
                                           CleanDownload{"AtLineSpeed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevsimLink, FactoryRestoreSendsTheFactoryImageWithCountAndReply)
{
    startDevsim({"--no-line-timing"});
    // A synthetic factory file: zero header, then a stored-byte pattern.
    Bytes factory(128 + ImageSize, 0);
    for (int o = 0; o < ImageSize; ++o)
        factory[128 + o] = static_cast<std::uint8_t>(o * 5 + o / 128);
    const QString factoryPath = dir.filePath("Tv3ovl.dll");
    writeFile(factoryPath.toStdString(), factory);

    Image planImage{};
    const TransferResult result = runFactoryRestore(transfer, planImage, FactoryImageFile(factoryPath.toStdString()));

    EXPECT_EQ(result.outcome, TransferOutcome::Completed) << view.lastMessage();
    EXPECT_EQ(result.unansweredBlocks, 0);
    EXPECT_EQ(view.lastMessage(), " Restore Complete                  ");
    const QString text = report();
    EXPECT_TRUE(text.contains("blocks accepted: 453\n")) << text.toStdString();

    Bytes expected(57984);
    for (int o = 0; o < 57984; ++o)
        expected[o] = fromStored(factory[128 + o]);
    expected[57342] = 0;
    expected[57343] = 229;
    const Bytes reply = defaultReply();
    std::copy(reply.begin(), reply.end(), expected.begin() + ReplyRegionOffset);
    const Bytes received = readFile(imagePath.toStdString());
    ASSERT_EQ(received.size(), 57984u);
    EXPECT_TRUE(received == expected);
}

TEST_F(DevsimLink, NakedBlockIsSentAgainAndStoredOnce)
{
    startDevsim({"--no-line-timing", "--nak-block", "7"});

    Image image = planImage();
    const TransferResult result = transfer.run(image, meterDownloadProfile());

    EXPECT_EQ(result.outcome, TransferOutcome::Completed) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Download Complete              ");
    const QString text = report();
    EXPECT_TRUE(text.contains("blocks accepted: 479\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("frames NAKed: 1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("resends: 1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("bytes received: 63842\n")) << text.toStdString();  // one frame more
    EXPECT_TRUE(readFile(imagePath.toStdString()) == expectedImage(planImage(), 61312, defaultReply()));
}

TEST_F(DevsimLink, HangUpStopsTheTransferWithoutWaitingForTheTimeOut)
{
    startDevsim({"--no-line-timing", "--hang-up-after", "17", "--reply", writeReplyFile(replyStartingWithAck())});

    Image image = planImage();
    const auto start = std::chrono::steady_clock::now();
    const TransferResult result = transfer.run(image, meterDownloadProfile());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.outcome, TransferOutcome::Stopped) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Connection lost on COM1 (" + linkPath.toStdString() + "): the device hung up");
    EXPECT_FALSE(link.portIsOpen());
    EXPECT_FALSE(view.lampOpen);
    EXPECT_EQ(view.lastProgress(), 16);
    // Block 17 was never answered; the tool did not sit out its time-out.
    EXPECT_LT(elapsed, std::chrono::milliseconds(BlockTimeoutMs));

    const QString text = report();
    EXPECT_TRUE(text.contains("transfer: hung up after block 17\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("blocks accepted: 17\n")) << text.toStdString();
}

TEST_F(DevsimLink, ServesOneTransferAfterAnotherAsTheToolClosesAndReopensThePort)
{
    startDevsim({"--no-line-timing"}, false);
    Image first = planImage();
    ASSERT_EQ(transfer.run(first, finderDownloadProfile()).outcome, TransferOutcome::Completed) << view.lastMessage();
    ASSERT_FALSE(link.portIsOpen());

    const auto otherImage = [] {
        Image image = planImage();
        for (std::uint8_t& byte : image)
            byte = static_cast<std::uint8_t>(byte ^ 0x5A);
        return image;
    };
    Image second = otherImage();
    ASSERT_EQ(transfer.run(second, finderDownloadProfile()).outcome, TransferOutcome::Completed) << view.lastMessage();

    // The image file holds the second transfer, once devsim has written it.
    EXPECT_TRUE(devsim->waitForOutput("devsim: transfer finished: 453 blocks accepted", 2, ExitTimeoutMs))
        << devsim->output().toStdString();
    EXPECT_TRUE(readFile(imagePath.toStdString()) == expectedImage(otherImage(), 57984, defaultReply()));
    EXPECT_TRUE(devsim->stop(ExitTimeoutMs)) << devsim->output().toStdString();
    EXPECT_FALSE(QFileInfo(linkPath).isSymLink());
}

// Wake-ups of a process so far: each time it was switched back in.
long contextSwitches(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    long total = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.contains("ctxt_switches:"))
            total += line.split(':').last().trimmed().toLong();
    return total;
}

TEST_F(DevsimLink, IdleDevsimSleepsUntilTheToolOpensThePort)
{
    startDevsim({"--no-line-timing"}, false);
    const auto wakeUpsInASecond = [&] {
        const long before = contextSwitches(devsim->processId());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return contextSwitches(devsim->processId()) - before;
    };
    // A few are the tool coming and going; polling for it took hundreds.
    EXPECT_LT(wakeUpsInASecond(), 20) << "before the tool opens the port";
    Image image = planImage();
    ASSERT_EQ(transfer.run(image, finderDownloadProfile()).outcome, TransferOutcome::Completed) << view.lastMessage();
    EXPECT_LT(wakeUpsInASecond(), 20) << "after the tool has closed it";
}

// The Qt port's own failures ---------------------------------------------------

// The Qt port on COM1, a pseudo-terminal whose device end the test holds.
class QtPortOnPty : public ::testing::Test {
protected:
    devsim::PseudoTerminal pty;
    QtPlatform qt;
    RecordingView view;
    SerialLink link{qt.platform(), view};

    QtPortOnPty() { ::setenv("TOOLBOX_COM1", pty.slavePath().c_str(), 1); }

    // Runs the event loop until `done` holds or two seconds have passed.
    bool pumpUntil(const std::function<bool()>& done)
    {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(2000);
        while (!done() && limit.isActive())
            qt.events.waitForNext();
        return done();
    }
};

// A file this user may not open for writing: a file without permissions, or
// (for root, whom those do not stop) a read-only kernel attribute. Empty when
// there is none.
std::string fileTheUserMayNotOpen(const QTemporaryDir& dir)
{
    const std::string locked = dir.filePath("locked").toStdString();
    writeFile(locked, Bytes{});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    for (const std::string& path : {locked, std::string("/sys/kernel/uevent_seqnum")}) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 && errno == EACCES)
            return path;
        if (fd >= 0)
            ::close(fd);
    }
    return {};
}

TEST_F(QtPortOnPty, PortThatAnotherProgramHoldsIsInUse)
{
    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.slavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();

    link.OpenUart();
    EXPECT_FALSE(link.portIsOpen());
    EXPECT_FALSE(view.lampOpen);
    EXPECT_EQ(view.messages, std::vector<std::string>{"COM1 (" + pty.slavePath() + ") is in use by another program"});

    other.close();
    link.OpenUart();
    EXPECT_TRUE(link.portIsOpen());
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(QtPortOnPty, PortThatCannotOpenNamesItsWholeDeviceAndAHint)
{
    std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/ttyToolboxMissing",
         "Cannot open COM2 (/dev/ttyToolboxMissing): No such file or directory (no such device: is the adapter plugged in?)"},
    };
    QTemporaryDir dir;
    const std::string denied = fileTheUserMayNotOpen(dir);
    if (!denied.empty())
        cases.push_back({denied, "Cannot open COM2 (" + denied + "): Permission denied (add the user to the dialout group)"});
    view.chooserText = "COM2";
    for (const auto& [device, message] : cases) {
        ::setenv("TOOLBOX_COM2", device.c_str(), 1);
        link.OpenUart();
        EXPECT_FALSE(link.portIsOpen());
        EXPECT_EQ(view.lastMessage(), message);
    }
    if (denied.empty())
        GTEST_SKIP() << "no file here that this user may not open: the permission case did not run";
}

TEST_F(QtPortOnPty, FailedReadOnALineThatIsStillUpEndsNothing)
{
    std::vector<PortEvent> events;
    qt.port.onEvent = [&, handler = qt.port.onEvent](PortEvent event) {
        events.push_back(event);
        handler(event);
    };
    link.OpenUart();
    ASSERT_TRUE(link.portIsOpen());
    link.state.RxMode = 0;

    // In canonical mode the end-of-file character makes the port's read
    // return nothing, while the line stays up.
    const auto setCanonical = [&](bool canonical) {
        termios settings{};
        ASSERT_EQ(tcgetattr(pty.masterFd(), &settings), 0);
        settings.c_lflag = canonical ? settings.c_lflag | ICANON : settings.c_lflag & ~ICANON;
        settings.c_cc[VEOF] = 0x04;
        ASSERT_EQ(tcsetattr(pty.masterFd(), TCSANOW, &settings), 0);
    };
    setCanonical(true);
    ASSERT_EQ(::write(pty.masterFd(), "\x04", 1), 1);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<PortEvent>{PortEvent::LineError});
    EXPECT_TRUE(link.portIsOpen());
    EXPECT_TRUE(view.messages.empty()) << view.lastMessage();

    // The next answer comes through as ever.
    setCanonical(false);
    ASSERT_EQ(::write(pty.masterFd(), "\x06", 1), 1);
    EXPECT_TRUE(pumpUntil([&] { return link.state.RxDone; }));
    EXPECT_EQ(link.state.RxData[0], "06");
}

TEST(MakeDemoFactoryImage, WritesARecognisablyFakeFactoryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.dll");
    QProcess maker;
    maker.start(QStringLiteral(MAKE_DEMO_FACTORY_IMAGE_PATH), {path});
    ASSERT_TRUE(maker.waitForFinished(ExitTimeoutMs));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    const Bytes file = readFile(path.toStdString());
    ASSERT_EQ(file.size(), 64128u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 20), "SYNTHETIC DEMO IMAGE");
    EXPECT_EQ(FactoryImageFile(path.toStdString()).versionReadout(), "Ver:DE4000000001");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.dll"});
}

TEST(MakeDemoFactoryImage, WritesARecognisablyFakeFinderImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("qkovl.dat");
    QProcess maker;
    maker.start(QStringLiteral(MAKE_DEMO_FACTORY_IMAGE_PATH), {"--finder", path});
    ASSERT_TRUE(maker.waitForFinished(ExitTimeoutMs));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    const Bytes file = readFile(path.toStdString());
    ASSERT_EQ(file.size(), 64000u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 20), "SYNTHETIC DEMO IMAGE");
    EXPECT_EQ(file[128], std::uint8_t(128 * 13 + 1));  // offset o holds o * 13 + o / 128
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"qkovl.dat"});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
