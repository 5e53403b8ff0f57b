// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads through the Qt serial line to devsim over a real pseudo-terminal:
// the tool's line and its waits against a separate device process, checked by
// the image the device received and its report.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "devsim_run.h"
#include "finder/finder_download.h"
#include "link/qt/qt_serial_line.h"
#include "plan/handshake_answer.h"
#include "recording_view.h"
#include "meter/factory_restore.h"
#include "meter/meter_download.h"
#include "sample_meter_plan.h"
#include "temp_dir.h"
#include "transfer_ending.h"

using namespace toolbox::meter;
using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The plan image the tests download: varies within and across blocks.
Image planImage()
{
    Image image{};
    for (int o = 0; o < ImageSize; ++o)
        image[o] = static_cast<std::uint8_t>(o * 31 + o / 256);
    return image;
}

// A reply file's bytes: starts with 6, so block 1 goes out without the resend pause.
Bytes replyStartingWithAck()
{
    Bytes reply(HandshakeAnswerLength);
    for (int k = 0; k < HandshakeAnswerLength; ++k)
        reply[k] = static_cast<std::uint8_t>(255 - k);
    reply[0] = 6;
    return reply;
}

// What the device must receive: the first `length` image bytes with the
// reply region holding its own handshake answer.
Bytes expectedImage(const Image& image, int length, const Bytes& reply)
{
    Bytes expected(image.begin(), image.begin() + length);
    std::copy(reply.begin(), reply.end(), expected.begin() + HandshakeAnswerOffset);
    return expected;
}

// One tool window's link to a devsim started for the test, on COM1.
class DevsimLink : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DevsimRun devsim{dir.path().toStdString()};
    QString linkPath = devsim.linkPath();

    QtSerialLine line;
    RecordingView view;
    PortChoice com1;

    // A tool's transfer of `image` on the line, shown as the tools show it.
    TransferReport run(Image& image, const TransferProfile& profile)
    {
        TransferDisplay display(view, profile.texts, com1, profile.settings.blockCount);
        const TransferReport report = runTransfer(line, com1, image, profile.settings, display);
        display.finish(report);
        return report;
    }

    // Starts devsim on the link that COM1 names; with `once` it exits after
    // the first transfer.
    void startDevsim(const QStringList& arguments, bool once = true)
    {
        ASSERT_TRUE(dir.isValid());
        devsim.start(arguments, once);
        com1 = {"COM1", linkPath.toStdString(), ""};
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
        EXPECT_TRUE(devsim.exited()) << devsim.output();
        const std::string text = devsim.report();
        EXPECT_FALSE(text.empty()) << "no report from devsim: " << devsim.output();
        return QString::fromStdString(text);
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
    const Bytes reply = c.replyFile ? replyStartingWithAck() : devsimReply();
    if (c.replyFile)
        arguments << "--reply" << writeReplyFile(reply);
    if (!c.lineTiming)
        arguments << "--no-line-timing";
    startDevsim(arguments);

    Image image = planImage();
    const TransferReport result = run(image, meterDownloadProfile());

    EXPECT_EQ(ending(result), Completed) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Download Complete              ");
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(view.lampOpen);
    ASSERT_GE(view.progress.size(), 3u);
    EXPECT_EQ(view.progress[view.progress.size() - 2], 479);
    EXPECT_EQ(view.lastProgress(), 0);
    // The tool kept the device's answer in its image.
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), image.begin() + HandshakeAnswerOffset));

    const QString text = report();
    EXPECT_TRUE(text.contains("transfer: finished\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("blocks accepted: 479\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("frames NAKed: 0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("bytes received: 63709\n")) << text.toStdString();  // 1 + 479 x 133 + 1
    const Bytes received = devsim.received();
    ASSERT_EQ(received.size(), 61312u);
    EXPECT_TRUE(received == expectedImage(planImage(), 61312, reply));
}

INSTANTIATE_TEST_SUITE_P(Devsim, CleanMeterDownload,
                         ::testing::Values(CleanDownload{"Instant", false, false},
                                           CleanDownload{"AtLineSpeed", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DevsimLink, FactoryRestoreSendsTheFactoryImageWithCountAndReply)
{
    startDevsim({"--no-line-timing"});
    // A synthetic factory file: zero header, then a stored-byte pattern.
    Bytes factory(128 + ImageSize, 0);
    for (int o = 0; o < ImageSize; ++o)
        factory[128 + o] = static_cast<std::uint8_t>(o * 5 + o / 128);
    const QString factoryPath = dir.filePath("Tv3ovl.dll");
    writeFile(factoryPath.toStdString(), factory);

    Image restoreImage{};
    ASSERT_TRUE(prepareRestoreImage(FactoryImageFile(factoryPath.toStdString()), restoreImage).ok());
    const TransferReport result = run(restoreImage, factoryRestoreProfile());

    EXPECT_EQ(ending(result), Completed) << view.lastMessage();
    EXPECT_EQ(result.unansweredBlocks, 0);
    EXPECT_EQ(view.lastMessage(), " Restore Complete                  ");
    const QString text = report();
    EXPECT_TRUE(text.contains("blocks accepted: 453\n")) << text.toStdString();

    Bytes expected(57984);
    for (int o = 0; o < 57984; ++o)
        expected[o] = fromStored(factory[128 + o]);
    expected[57342] = 0;
    expected[57343] = 229;
    const Bytes reply = devsimReply();
    std::copy(reply.begin(), reply.end(), expected.begin() + HandshakeAnswerOffset);
    const Bytes received = devsim.received();
    ASSERT_EQ(received.size(), 57984u);
    EXPECT_TRUE(received == expected);
}

TEST_F(DevsimLink, NakedBlockIsSentAgainAndStoredOnce)
{
    startDevsim({"--no-line-timing", "--nak-block", "7"});

    Image image = planImage();
    const TransferReport result = run(image, meterDownloadProfile());

    EXPECT_EQ(ending(result), Completed) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Download Complete              ");
    const QString text = report();
    EXPECT_TRUE(text.contains("blocks accepted: 479\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("frames NAKed: 1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("resends: 1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("bytes received: 63842\n")) << text.toStdString();  // one frame more
    EXPECT_TRUE(devsim.received() == expectedImage(planImage(), 61312, devsimReply()));
}

TEST_F(DevsimLink, HangUpStopsTheTransferWithoutWaitingForTheTimeOut)
{
    startDevsim({"--no-line-timing", "--hang-up-after", "17", "--reply", writeReplyFile(replyStartingWithAck())});

    Image image = planImage();
    const auto start = std::chrono::steady_clock::now();
    const TransferReport result = run(image, meterDownloadProfile());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(ending(result), ProblemKind::PortLost) << view.lastMessage();
    EXPECT_EQ(view.lastMessage(), "Download failed : Connection lost on COM1 (" + linkPath.toStdString() + "): the device hung up");
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(view.lampOpen);
    EXPECT_EQ(view.lastProgress(), 16);
    // Block 17 was never answered; the tool did not sit out its time-out.
    EXPECT_LT(elapsed, std::chrono::microseconds(AnswerTimeout));

    const QString text = report();
    EXPECT_TRUE(text.contains("transfer: hung up after block 17\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("blocks accepted: 17\n")) << text.toStdString();
}

// A tool that gives up part-way (here after a block's time-out) leaves the
// port without the end byte: devsim ends that transfer with its report, and
// with --once it exits.
TEST_F(DevsimLink, ToolThatGivesUpPartWayEndsTheTransfer)
{
    startDevsim({"--no-line-timing", "--silent-after", "3"});

    Image image = planImage();
    EXPECT_EQ(ending(run(image, meterDownloadProfile())), ProblemKind::BlockUnanswered) << view.lastMessage();
    ASSERT_TRUE(line.isOpen()) << "a time-out leaves the port open";
    EXPECT_FALSE(devsim.process().waitForExit(0)) << "devsim ended while the tool still held the port";
    line.close();

    const QString text = report();
    EXPECT_TRUE(text.contains("transfer: left by the tool after block 4\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("blocks accepted: 3\n")) << text.toStdString();
    EXPECT_TRUE(devsim.receivedNothing()) << "an image without its end byte";
}

TEST_F(DevsimLink, ServesOneTransferAfterAnotherAsTheToolClosesAndReopensThePort)
{
    startDevsim({"--no-line-timing"}, false);
    Image first = planImage();
    ASSERT_EQ(ending(run(first, finderDownloadProfile())), Completed) << view.lastMessage();
    ASSERT_FALSE(line.isOpen());

    const auto otherImage = [] {
        Image image = planImage();
        for (std::uint8_t& byte : image)
            byte = static_cast<std::uint8_t>(byte ^ 0x5A);
        return image;
    };
    Image second = otherImage();
    ASSERT_EQ(ending(run(second, finderDownloadProfile())), Completed) << view.lastMessage();

    // The image file holds the second transfer, once devsim has written it.
    EXPECT_TRUE(devsim.process().waitForOutput("devsim: transfer finished: 453 blocks accepted", 2, DevsimExitTimeoutMs))
        << devsim.output();
    EXPECT_TRUE(devsim.received() == expectedImage(otherImage(), 57984, devsimReply()));
    EXPECT_TRUE(devsim.process().stop(DevsimExitTimeoutMs)) << devsim.output();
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
        const long before = contextSwitches(devsim.process().processId());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return contextSwitches(devsim.process().processId()) - before;
    };
    // A few are the tool coming and going; polling for it took hundreds.
    EXPECT_LT(wakeUpsInASecond(), 20) << "before the tool opens the port";
    Image image = planImage();
    ASSERT_EQ(ending(run(image, finderDownloadProfile())), Completed) << view.lastMessage();
    EXPECT_LT(wakeUpsInASecond(), 20) << "after the tool has closed it";
}

}  // namespace
