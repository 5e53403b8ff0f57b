// SPDX-License-Identifier: GPL-3.0-or-later
// The meter download: its blocks and messages, and the dump "testtxt.bin" of
// what it sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "meter/meter_download.h"
#include "temp_dir.h"
#include "line_fixture.h"
#include "transfer_ending.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

// The blocks and the messages both tools' profiles share are in
// tests/transfer/download_profiles_test.cpp; these are the meter's own.
TEST(MeterDownload, ProfilePausesBeforeAResendAndTellsALostPort)
{
    {
        ShownTransferFixture f;
        f.device.handshakeReply = sampleReply(6);
        // Frame 0 is refused with 0x15 and everything after it is acknowledged.
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 0 ? Bytes{0x15} : Bytes{6}; };
        f.show(meterDownloadProfile());
        // 5 ms plus the meter download's 500 ms pause, where the factory restore pauses 200 ms.
        EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, millis(5 + 500)) << "the 500 ms resend pause";
    }
    {
        ShownTransferFixture f;
        f.device.answerFor = [&](int index, const ReceivedFrame&) {
            if (index == 3)
                f.line.unplug();
            return index == 3 ? Bytes{} : Bytes{6};
        };
        f.show(meterDownloadProfile());
        // The port's sentence is shown alone first, and then again after "Download failed : ".
        EXPECT_EQ(f.view.messages.at(f.view.messages.size() - 2),
                  "Connection lost on COM1 (/dev/ttyS0): device disconnected");
        EXPECT_EQ(f.view.lastMessage(), "Download failed : Connection lost on COM1 (/dev/ttyS0): device disconnected");
        // 3: frames 0..2 were acknowledged before the line was unplugged.
        EXPECT_EQ(f.view.lastProgress(), 3);
        EXPECT_FALSE(f.view.lampOpen);
    }
}

TEST(MeterDownload, DumpsTheSentBytesInPlace)
{
    {
        LineFixture f;
        TempDir dir;
        auto image = patternImage(1);
        // The dump goes to the given folder only after a completed transfer.
        EXPECT_EQ(ending(sendMeterImage(f.line, Com1, *image, dir.path(), f.events).report), Completed);
        const Bytes dump = readFile(dir / "testtxt.bin");
        // The dump is the image's first 61312 bytes as they stand after sending, reply included.
        ASSERT_EQ(dump.size(), 61312u);
        EXPECT_TRUE(std::equal(dump.begin(), dump.end(), image->begin()));
        EXPECT_EQ(dump[57344], sampleReply()[0]) << "the dump holds the reply the device sent";
    }
    {
        LineFixture f;
        TempDir dir;
        // An existing 70000-byte file of 0xEE; the dump overwrites its start in place.
        writeFile(dir / "testtxt.bin", Bytes(70000, 0xEE));
        auto image = patternImage(2);
        sendMeterImage(f.line, Com1, *image, dir.path(), f.events);
        const Bytes dump = readFile(dir / "testtxt.bin");
        ASSERT_EQ(dump.size(), 70000u) << "an existing file is not shortened";
        EXPECT_TRUE(std::equal(image->begin(), image->begin() + 61312, dump.begin()));
        // Byte 61312 is the first one the dump does not write, so it keeps the old 0xEE.
        EXPECT_EQ(dump[61312], 0xEE);
    }
}

TEST(MeterDownload, FailedDownloadWritesNoDump)
{
    LineFixture f;
    TempDir dir;
    // With no handshake reply the download fails before any block, and no testtxt.bin is created.
    f.device.handshakeReply = {};
    auto image = patternImage(3);
    EXPECT_EQ(ending(sendMeterImage(f.line, Com1, *image, dir.path(), f.events).report),
              ProblemKind::HandshakeUnanswered);
    EXPECT_FALSE(std::filesystem::exists(dir / "testtxt.bin"));
}
