// SPDX-License-Identifier: GPL-3.0-or-later
// The download exchange against a scripted device on a virtual clock: exact
// bytes on the line, exact times of the waits, and every way it can end.
#include <gtest/gtest.h>

#include <algorithm>

#include "line_fixture.h"
#include "transfer_ending.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The answer's place in the image, 448 blocks of 128 bytes in, so it fills blocks 449 to 452.
constexpr int ReplyOffset = 57344;

// 479 blocks and a 500 ms resend pause; the answer goes to 57344..57855.
TransferSettings downloadSettings()
{
    TransferSettings settings;
    settings.blockCount = 479;
    settings.resendPause = millis(500);
    // The engine hands the complete 512-byte answer to this callback, which copies it over the
    // image; the 511-byte test shows that a handshake that never completes leaves the image as it
    // was.
    settings.takeHandshakeAnswer = [](Image& image, const HandshakeAnswer& answer) {
        std::copy(answer.begin(), answer.end(), image.begin() + ReplyOffset);
    };
    return settings;
}

}  // namespace

TEST(Download, CleanDownloadPutsExactBytesOnTheLine)
{
    LineFixture f;
    const auto original = sampleImage();
    const TransferReport report = f.run(downloadSettings());
    // ending() reduces the report to Completed or a problem kind; here no block went unanswered
    // and all 479 were taken.
    EXPECT_EQ(ending(report), Completed);
    EXPECT_EQ(report.unansweredBlocks, 0);
    EXPECT_EQ(report.blocksTaken, 479);

    // The device's 512 handshake bytes take their place, then travel back.
    const Bytes reply = sampleReply();
    ASSERT_TRUE(report.handshakeAnswer);
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), report.handshakeAnswer->begin()));
    Image expected = *original;
    std::copy(reply.begin(), reply.end(), expected.begin() + ReplyOffset);
    EXPECT_EQ(*f.image, expected);

    // The expected line: start byte 100, each block's 133-byte frame built from the image after
    // the answer was copied in, then the end byte 4.
    Bytes line{100};
    for (int n = 1; n <= 479; ++n) {
        const Bytes frame = expectedFrame(expected, n);
        line.insert(line.end(), frame.begin(), frame.end());
    }
    line.push_back(4);
    EXPECT_EQ(f.line.sentBytes(), line);

    ASSERT_EQ(f.device.frames.size(), 479u);
    const auto header = [&](int n) {
        const Bytes& b = f.device.frames[n - 1].bytes;
        return Bytes{b[0], b[1], b[2]};
    };
    // The header is 1, the block number modulo 256 and 255 minus that: block 479 gives 223 and 32.
    EXPECT_EQ(header(1), (Bytes{1, 1, 254}));
    EXPECT_EQ(header(256), (Bytes{1, 0, 255}));
    EXPECT_EQ(header(453), (Bytes{1, 197, 58}));
    EXPECT_EQ(header(479), (Bytes{1, 223, 32}));
    // Hand-worked CRCs: block 1 is 127 zeros and 0x01, block 2 all zeros.
    EXPECT_EQ(f.device.frames[0].bytes[131], 0x10);
    EXPECT_EQ(f.device.frames[0].bytes[132], 0x21);
    EXPECT_EQ(f.device.frames[1].bytes[131], 0x00);
    EXPECT_EQ(f.device.frames[1].bytes[132], 0x00);
    // Block 452's last data byte is image byte 57855, the answer's byte 511.
    EXPECT_EQ(f.device.frames[451].bytes[130], reply[511]);

    // Three notices reach the events in this order, and the blocks list ends at 479 with one
    // answer byte of 6 per block.
    EXPECT_EQ(f.events.told, (std::vector<std::string>{"open", "answered", "closed"}));
    EXPECT_EQ(f.events.blocks.size(), 479u);
    EXPECT_EQ(f.events.blocks.back(), 479);
    EXPECT_EQ(f.events.answers, Bytes(479, 6)) << "each block's answer, as it came";
    EXPECT_FALSE(f.line.isOpen());
    EXPECT_TRUE(f.line.drainedBeforeClose()) << "the end byte leaves before close";
    EXPECT_EQ(f.line.openedPort()->device, "/dev/ttyS0");
}

TEST(Download, FirstBlockWaitsOnlyWhenTheAnswerDoesNotStartWith6)
{
    // Block 1 waits 200 ms after the answer, and 500 ms more when the answer's first byte is not
    // 6; at least two frames must arrive to measure the 5 ms gap.
    const std::pair<std::uint8_t, SimMicros> cases[] = {
        {0x06, millis(200)},        // handshake at 0, 200 ms after it
        {0x21, millis(200 + 500)},  // ... and the 500 ms resend pause
        {0x00, millis(200 + 500)},
    };
    for (const auto& [first, blockOneAt] : cases) {
        LineFixture f;
        f.device.handshakeReply = sampleReply(first);
        f.run(downloadSettings());
        ASSERT_GE(f.device.frames.size(), 2u);
        EXPECT_EQ(f.device.frames[0].at, blockOneAt) << int(first);
        EXPECT_EQ(f.device.frames[1].at, blockOneAt + millis(5)) << "5 ms after each answer";
        EXPECT_EQ((*f.image)[ReplyOffset], first);
    }
}

TEST(Download, HandshakeCompletesOnlyWithIts512thByte)
{
    LineFixture f;
    const Bytes reply = sampleReply();
    f.device.handshakeReply = {};
    f.line.inject(Bytes(reply.begin(), reply.begin() + 300), millis(10));
    f.line.inject(Bytes(reply.begin() + 300, reply.begin() + 511), millis(20));
    // Bytes beyond the 512th are no answer to anything.
    Bytes last(reply.begin() + 511, reply.end());
    // The 6 rides in the same piece as byte 512 and does not shorten block 1's wait, which still
    // counts the full 200 plus 500 ms from 30 ms.
    last.push_back(6);
    f.line.inject(last, millis(30));
    EXPECT_EQ(ending(f.run(downloadSettings())), Completed);
    EXPECT_EQ(f.device.frames[0].at, millis(30 + 200 + 500));
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), f.image->begin() + ReplyOffset));
}

TEST(Download, HandshakeOf511BytesTimesOutAt2000ms)
{
    LineFixture f;
    const auto before = sampleImage();
    f.device.handshakeReply = {};
    // 511 bytes leave the handshake waiting until its 2000 ms time-out; nothing but the start byte
    // is sent, and no answer is reported.
    f.line.inject(Bytes(511, 0x55), millis(10));
    const TransferReport report = f.run(downloadSettings());
    EXPECT_EQ(ending(report), ProblemKind::HandshakeUnanswered);
    EXPECT_EQ(f.clock.now(), millis(2000));
    EXPECT_EQ(f.line.sentBytes(), Bytes{100}) << "no block and no end byte";
    EXPECT_TRUE(f.line.isOpen()) << "a device that is slow to answer may answer the next try";
    EXPECT_EQ(*f.image, *before) << "an incomplete answer is not written into the image";
    EXPECT_FALSE(report.handshakeAnswer);
}

TEST(Download, OnlyTheLastByteOfAnAnswerDecides)
{
    struct Case {
        Bytes answer;
        SimMicros byteTime;
        int secondFrameNumber;
        SimMicros secondFrameAfterFirst;
    };
    // An answer is what arrives before the 5 ms pause, and only its last byte decides between the
    // next block and a resend of the same number after 500 ms; the last case spreads 0x15 and 0x06
    // over two byte times, so 133 bytes out and 2 back make 135 byte times before the pause.
    const Case cases[] = {
        {{0x15, 0x06}, 0, 2, millis(5)},        // acknowledged
        {{0x06, 0x15}, 0, 1, millis(5 + 500)},  // sent again, with the same number, after the pause
        {{0x15}, 0, 1, millis(5 + 500)},
        // On the line the 6 comes 260 µs after the 0x15: still one answer.
        {{0x15, 0x06}, ByteTimeAt38400, 2, 134 * ByteTimeAt38400 + ByteTimeAt38400 + millis(5)},
    };
    for (const Case& c : cases) {
        LineFixture f;
        f.line.setByteTime(c.byteTime);
        f.device.handshakeReply = sampleReply(6);
        f.device.answerFor = [&](int index, const ReceivedFrame&) { return index == 0 ? c.answer : Bytes{6}; };
        EXPECT_EQ(ending(f.run(downloadSettings())), Completed);
        EXPECT_EQ(f.device.frames[1].number(), c.secondFrameNumber);
        EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, c.secondFrameAfterFirst);
        EXPECT_EQ(f.device.frames[1].bytes, expectedFrame(*f.image, c.secondFrameNumber));
    }
}

TEST(Download, SilenceAfterBlock17EndsTheDownload)
{
    LineFixture f;
    // The report names block 17 and counts 16 taken, and the run ends 3000 ms after block 17's
    // stamp with the line still open.
    f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 16 ? Bytes{} : Bytes{6}; };
    const TransferReport report = f.run(downloadSettings());
    EXPECT_EQ(ending(report), ProblemKind::BlockUnanswered);
    EXPECT_EQ(report.problem->block, 17);
    EXPECT_EQ(report.blocksTaken, 16);
    ASSERT_EQ(f.device.frames.size(), 17u);
    EXPECT_EQ(f.clock.now(), f.device.frames[16].at + millis(3000));
    EXPECT_TRUE(f.line.isOpen());
    EXPECT_TRUE(f.device.trailer.empty()) << "no end byte after a failure";
}

TEST(Download, WithLineTimingEveryByteTakesItsTimeOnTheLine)
{
    LineFixture f;
    f.line.setByteTime(ByteTimeAt38400);
    f.device.handshakeReply = sampleReply(6);
    EXPECT_EQ(ending(f.run(downloadSettings())), Completed);
    // Handshake: the byte 100 and 512 answer bytes; then 200 ms.
    EXPECT_EQ(f.device.frames[0].at, 513 * ByteTimeAt38400 + millis(200) + ByteTimeAt38400);
    // Per block: 133 bytes out, the one-byte answer back, 5 ms.
    EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, 134 * ByteTimeAt38400 + millis(5));
}

// How a transfer ends early ---------------------------------------------------

TEST(TransferEnds, PortThatCannotOpenSendsNothing)
{
    LineFixture f;
    // The open failure's reason and the port's label come back in the problem; nothing is sent,
    // yet the events still see a close.
    f.line.failOpenWith("No such file or directory");
    const TransferReport report = f.run(downloadSettings());
    EXPECT_EQ(ending(report), ProblemKind::PortNotOpened);
    EXPECT_EQ(report.problem->reason, "No such file or directory");
    EXPECT_EQ(report.problem->value, "COM1 (/dev/ttyS0)");
    EXPECT_TRUE(f.line.sent().empty());
    EXPECT_EQ(f.events.told, std::vector<std::string>{"closed"});
}

TEST(TransferEnds, CancelEndsEveryWaitAtOnceAndSendsNothingMore)
{
    // Lands in the handshake wait, the 200 ms pause, a resend pause and a
    // block's answer wait.
    for (SimMicros cancelAt : {millis(1), millis(100), millis(400), millis(710) + 1}) {
        LineFixture f;
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index < 2 ? Bytes{6} : Bytes{}; };
        if (cancelAt == millis(1))
            f.device.handshakeReply = {};
        // Cancelling from a clock event ends the run at that instant, closes the line, and sends
        // no byte stamped later and no end byte.
        f.clock.schedule(cancelAt, [&] { f.line.cancel(); });
        const TransferReport report = f.run(downloadSettings());
        EXPECT_EQ(ending(report), ProblemKind::TransferCancelled) << cancelAt;
        EXPECT_EQ(f.clock.now(), cancelAt);
        for (const SentByte& sent : f.line.sent())
            EXPECT_LE(sent.at, cancelAt);
        EXPECT_FALSE(f.line.isOpen());
        EXPECT_TRUE(f.device.trailer.empty());
    }
}

TEST(TransferEnds, LostPortEndsTheTransferAtOnce)
{
    LineFixture f;
    // Block 10's answer unplugs the line; the report says PortLost in the Blocks phase with the
    // port's reason, at block 10's own stamp.
    f.device.answerFor = [&](int index, const ReceivedFrame&) {
        if (index == 9)
            f.line.unplug();
        return index == 9 ? Bytes{} : Bytes{6};
    };
    const TransferReport report = f.run(downloadSettings());
    EXPECT_EQ(ending(report), ProblemKind::PortLost);
    EXPECT_EQ(report.phase, TransferPhase::Blocks);
    EXPECT_EQ(report.problem->reason, "device disconnected");
    EXPECT_EQ(f.clock.now(), f.device.frames[9].at) << "no time-out is waited out";
    EXPECT_FALSE(f.line.isOpen());
    EXPECT_EQ(f.device.frames.size(), 10u);
}

TEST(TransferEnds, HangUpAfterTheEndByteStillCompletes)
{
    LineFixture f;
    // A device gone after the end byte 4 still leaves the download Completed and the line closed.
    f.device.hangUpAfterEndByte = true;
    EXPECT_EQ(ending(f.run(downloadSettings())), Completed);
    EXPECT_EQ(f.device.trailer, Bytes{4});
    EXPECT_FALSE(f.line.isOpen());
}
