// SPDX-License-Identifier: GPL-3.0-or-later
// The download exchange against a scripted device on a virtual clock: exact
// bytes on the line, exact times of the waits, and every way it can end.
#include <gtest/gtest.h>

#include <algorithm>

#include "transfer_fixture.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// A tool's profile for the engine to run: the meter download's numbers and
// messages (479 blocks, a 500 ms resend pause).
TransferProfile downloadProfile()
{
    // The three texts keep their trailing spaces; later tests show a reason added after them with
    // ": ", so the padding sits before the colon.
    TransferProfile profile;
    profile.name = "Download";
    profile.blockCount = 479;
    profile.resendPauseMs = 500;
    profile.device = "meter";
    profile.handshakeTimeoutMessage = "Download failed               ";
    profile.blockTimeoutMessage = "Download failed ";
    profile.finishedMessage = "Download Complete              ";
    return profile;
}

// Each test builds a fresh fixture, so the device script, clock and view start anew, and this runs
// the fixture's engine over its image with the download profile.
struct DownloadFixture : TransferFixture {
    TransferResult download() { return transfer.run(*image, downloadProfile()); }
};

}  // namespace

TEST(Download, CleanDownloadPutsExactBytesOnTheLine)
{
    DownloadFixture f;
    const auto original = sampleImage();
    const TransferResult result = f.download();
    EXPECT_EQ(result.outcome, TransferOutcome::Completed);

    // The device's 512 handshake bytes replace the reply region, then travel back.
    Image expected = *original;
    const Bytes reply = sampleReply();
    // Block n carries image bytes (n-1)*128 to n*128-1, so 57344 = 448*128 is where block 449
    // starts, and the 512 reply bytes fill blocks 449 to 452.
    std::copy(reply.begin(), reply.end(), expected.begin() + 57344);
    EXPECT_EQ(*f.image, expected);

    // The whole line in order: the start byte 100, the 479 frames of 133 bytes each built from the
    // expected image, then the end byte 4.
    Bytes line{100};
    for (int n = 1; n <= 479; ++n) {
        const Bytes frame = expectedFrame(expected, n);
        line.insert(line.end(), frame.begin(), frame.end());
    }
    line.push_back(4);
    EXPECT_EQ(f.sentBytes(), line);

    ASSERT_EQ(f.device.frames.size(), 479u);
    const auto header = [&](int n) {
        const Bytes& b = f.device.frames[n - 1].bytes;
        return Bytes{b[0], b[1], b[2]};
    };
    // A frame opens with 1, the block number modulo 256 and 255 minus that number: block 256 wraps
    // to 0 and 255, and block 453 gives 453-256 = 197 and 255-197 = 58.
    EXPECT_EQ(header(1), (Bytes{1, 1, 254}));
    EXPECT_EQ(header(256), (Bytes{1, 0, 255}));
    EXPECT_EQ(header(453), (Bytes{1, 197, 58}));
    EXPECT_EQ(header(479), (Bytes{1, 223, 32}));
    // Hand-worked CRCs: block 1 is 127 zeros and 0x01, block 2 all zeros.
    EXPECT_EQ(f.device.frames[0].bytes[131], 0x10);
    EXPECT_EQ(f.device.frames[0].bytes[132], 0x21);
    EXPECT_EQ(f.device.frames[1].bytes[131], 0x00);
    EXPECT_EQ(f.device.frames[1].bytes[132], 0x00);
    // Blocks 449..452 carry the reply: block 449's data starts at 57344.
    EXPECT_EQ(Bytes(f.device.frames[448].bytes.begin() + 3, f.device.frames[448].bytes.begin() + 131),
              Bytes(reply.begin(), reply.begin() + 128));
    // Frame index 451 is block 452; its byte 130 is the last of the 128 data bytes that start at
    // 3, which is image byte 451*128+127 = 57855, the reply's byte 511.
    EXPECT_EQ(f.device.frames[451].bytes[130], reply[511]);

    // The view sees a wait text, a running text and the finish text; the progress bar's maximum is
    // 500 though only 479 blocks count, and it drops back to 0 after the last block.
    EXPECT_EQ(f.view.messages, (std::vector<std::string>{"Please Wait .....", "Download ......",
                                                         "Download Complete              "}));
    EXPECT_EQ(f.view.progressMaximum, 500);
    EXPECT_EQ(f.view.progress.at(f.view.progress.size() - 2), 479);
    EXPECT_EQ(f.view.lastProgress(), 0);
    // After completion the port, the lamp and the second timer are off, and the call just before
    // the last one on the port is a drain.
    EXPECT_FALSE(f.sim.port.isOpen());
    EXPECT_FALSE(f.view.lampOpen);
    EXPECT_FALSE(f.sim.timer2.isActive());
    EXPECT_EQ(f.sim.port.calls().at(f.sim.port.calls().size() - 2), "drain") << "the end byte leaves before close";
}


TEST(Download, FirstBlockWaitsOnlyWhenTheReplyDoesNotStartWith6)
{
    // Block 1 leaves 200 ms after the handshake answer, plus the 500 ms resend pause whenever the
    // answer's first byte is not 6; with no byte time the handshake completes at 0.
    const std::pair<std::uint8_t, SimMicros> cases[] = {
        {0x06, ms(200)},        // handshake at 0, 200 ms after it
        {0x21, ms(200 + 500)},  // ... and the 500 ms resend pause
        {0x00, ms(200 + 500)},
    };
    for (const auto& [first, blockOneAt] : cases) {
        DownloadFixture f;
        f.device.handshakeReply = sampleReply(first);
        f.download();
        ASSERT_FALSE(f.device.frames.empty());
        EXPECT_EQ(f.device.frames[0].at, blockOneAt) << int(first);
        // Answers come back at once here, so block 2 follows block 1 by exactly the 5 ms pause,
        // and the first reply byte lands at 57344 whatever its value.
        EXPECT_EQ(f.device.frames[1].at, blockOneAt + ms(5)) << "5 ms after each answer";
        EXPECT_EQ((*f.image)[57344], first);
    }
}

TEST(Download, HandshakeCompletesOnlyWithIts512thByte)
{
    DownloadFixture f;
    const Bytes reply = sampleReply();
    f.device.handshakeReply = {};
    // The 512 bytes arrive in pieces at 10, 20 and 30 ms; only the third piece, holding byte 512,
    // ends the handshake, so block 1's wait counts from 30 ms.
    f.sim.port.inject(Bytes(reply.begin(), reply.begin() + 300), ms(10));
    f.sim.port.inject(Bytes(reply.begin() + 300, reply.begin() + 511), ms(20));
    f.sim.port.inject(Bytes(reply.begin() + 511, reply.end()), ms(30));
    EXPECT_EQ(f.download().outcome, TransferOutcome::Completed);
    EXPECT_EQ(f.device.frames[0].at, ms(30 + 200 + 500));
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), f.image->begin() + 57344));
}

TEST(Download, HandshakeOf511BytesTimesOutAt2000ms)
{
    DownloadFixture f;
    const auto before = sampleImage();
    f.device.handshakeReply = {};
    // 511 bytes never complete the answer, so the 2000 ms time-out counted from 0 ends the run
    // with only the start byte sent.
    f.sim.port.inject(Bytes(511, 0x55), ms(10));
    EXPECT_EQ(f.download().outcome, TransferOutcome::TimedOut);
    EXPECT_EQ(f.sim.clock.now(), ms(2000));
    EXPECT_EQ(f.view.lastMessage(), "Download failed               : the meter did not answer the start byte");
    EXPECT_EQ(f.sentBytes(), Bytes{100}) << "no block and no end byte";
    EXPECT_TRUE(f.sim.port.isOpen());
    EXPECT_EQ(*f.image, *before) << "an incomplete reply is not written into the image";
}

TEST(Download, OnlyTheLastByteOfAnAnswerDecides)
{
    struct Case {
        Bytes answer;
        int secondFrameNumber;
        SimMicros secondFrameAfterFirst;
    };
    // Only an answer's final byte counts: 6 acknowledges and block 2 follows 5 ms later, while
    // anything else sends block 1 again with the same number after another 500 ms.
    const Case cases[] = {
        {{0x15, 0x06}, 2, ms(5)},        // acknowledged
        {{0x06, 0x15}, 1, ms(5 + 500)},  // resent with the same number after the pause
        {{0x15}, 1, ms(5 + 500)},
    };
    for (const Case& c : cases) {
        DownloadFixture f;
        f.device.handshakeReply = sampleReply(6);
        f.device.answerFor = [&](int index, const ReceivedFrame&) { return index == 0 ? c.answer : Bytes{6}; };
        EXPECT_EQ(f.download().outcome, TransferOutcome::Completed);
        EXPECT_EQ(f.device.frames[1].number(), c.secondFrameNumber);
        EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, c.secondFrameAfterFirst);
        EXPECT_EQ(f.device.frames[1].bytes, expectedFrame(*f.image, c.secondFrameNumber));
    }
}

TEST(Download, SilenceAfterBlock17EndsTheDownload)
{
    DownloadFixture f;
    // Index 16 is block 17; silence after it is waited out for 3000 ms from that block's stamp,
    // with progress left at the 16 acknowledged blocks.
    f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 16 ? Bytes{} : Bytes{6}; };
    EXPECT_EQ(f.download().outcome, TransferOutcome::TimedOut);
    ASSERT_EQ(f.device.frames.size(), 17u);
    EXPECT_EQ(f.sim.clock.now(), f.device.frames[16].at + ms(3000));
    EXPECT_EQ(f.view.lastMessage(), "Download failed : the meter did not answer block 17");
    EXPECT_EQ(f.view.lastProgress(), 16);
    EXPECT_TRUE(f.sim.port.isOpen());
    EXPECT_TRUE(f.device.trailer.empty()) << "no end byte after a failure";
}

TEST(Download, WithLineTimingEveryByteTakesItsTimeOnTheLine)
{
    DownloadFixture f;
    // Every byte out or back costs ByteTimeAt38400 on the simulated port, and the 5 ms pause
    // starts only once the one-byte answer is back.
    f.sim.port.setByteTime(ByteTimeAt38400);
    f.device.handshakeReply = sampleReply(6);
    EXPECT_EQ(f.download().outcome, TransferOutcome::Completed);
    // Handshake: the byte 100 and 512 answer bytes; then 200 ms.
    EXPECT_EQ(f.device.frames[0].at, 513 * ByteTimeAt38400 + ms(200) + ByteTimeAt38400);
    // Per block: 133 bytes out, the one-byte answer back, 5 ms.
    EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, 134 * ByteTimeAt38400 + ms(5));
}

// How a transfer ends early ---------------------------------------------------

TEST(TransferEnds, PortThatCannotOpenSendsNothing)
{
    DownloadFixture f;
    // The refused open sends nothing and shows one message, the COM label with its device followed
    // by the port's reason, and the lamp stays off.
    f.sim.port.failOpenWith("No such file or directory");
    EXPECT_EQ(f.download().outcome, TransferOutcome::PortNotOpened);
    EXPECT_TRUE(f.sentBytes().empty());
    EXPECT_EQ(f.view.messages, std::vector<std::string>{"Cannot open COM1 (/dev/ttyS0): No such file or directory"});
    EXPECT_FALSE(f.view.lampOpen);
}

TEST(TransferEnds, ClosingTheWindowUnwindsEveryWaitAndSendsNothingMore)
{
    // Closing lands in the handshake wait, the 200 ms delay, a resend pause
    // and a block's answer wait.
    for (SimMicros closeAt : {ms(1), ms(100), ms(400), ms(710) + 1}) {
        DownloadFixture f;
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index < 2 ? Bytes{6} : Bytes{}; };
        if (closeAt == ms(1))
            f.device.handshakeReply = {};
        // Shutting the link from a clock event stops the run at that instant: no byte stamped
        // later, port closed, both timers idle, no end byte.
        f.sim.clock.schedule(closeAt, [&] { f.link.shutdown(); });
        EXPECT_EQ(f.download().outcome, TransferOutcome::Stopped) << closeAt;
        EXPECT_EQ(f.sim.clock.now(), closeAt);
        for (const SentByte& sent : f.sim.port.sent())
            EXPECT_LE(sent.at, closeAt);
        EXPECT_FALSE(f.sim.port.isOpen());
        EXPECT_FALSE(f.sim.timer1.isActive());
        EXPECT_FALSE(f.sim.timer2.isActive());
        EXPECT_TRUE(f.device.trailer.empty());
    }
}

TEST(TransferEnds, LostPortEndsTheTransferAtOnce)
{
    DownloadFixture f;
    // Block 10's answer unplugs the port and returns silence; the run stops at that block's own
    // stamp rather than 3000 ms later.
    f.device.answerFor = [&](int index, const ReceivedFrame&) {
        if (index == 9)
            f.sim.port.unplug();
        return index == 9 ? Bytes{} : Bytes{6};
    };
    EXPECT_EQ(f.download().outcome, TransferOutcome::Stopped);
    EXPECT_EQ(f.sim.clock.now(), f.device.frames[9].at) << "no time-out is waited out";
    // The designed failure first, then what the port said.
    EXPECT_EQ(f.view.lastMessage(), "Download failed : Connection lost on COM1 (/dev/ttyS0): device disconnected");
    EXPECT_FALSE(f.view.lampOpen);
    EXPECT_EQ(f.device.frames.size(), 10u);
}

TEST(TransferEnds, HangUpAfterTheEndByteStillCompletes)
{
    DownloadFixture f;
    f.device.hangUpAfterEndByte = true;
    EXPECT_EQ(f.download().outcome, TransferOutcome::Completed);
    EXPECT_EQ(f.device.trailer, Bytes{4});
    EXPECT_EQ(f.view.lastMessage(), "Download Complete              ");
    EXPECT_FALSE(f.sim.port.isOpen());
}

TEST(TransferEnds, SecondTransferInsideARunningOneIsRefused)
{
    DownloadFixture f;
    TransferResult inner;
    std::size_t sentBefore = 0;
    // At 300 ms the outer run is in its pause after the handshake with only the start byte sent;
    // the nested run is refused as Busy and the outer one still sends all 1 + 479*133 + 1 bytes.
    f.sim.clock.schedule(ms(300), [&] {
        sentBefore = f.sim.port.sent().size();
        Image other{};
        inner = f.transfer.run(other, downloadProfile());
    });
    EXPECT_EQ(f.download().outcome, TransferOutcome::Completed);
    EXPECT_EQ(inner.outcome, TransferOutcome::Busy);
    EXPECT_EQ(f.sentBytes().size(), 1u + 479 * 133 + 1) << "the refused transfer sent nothing";
    EXPECT_EQ(sentBefore, 1u);
}
