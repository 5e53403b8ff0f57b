// SPDX-License-Identifier: GPL-3.0-or-later
// The meter download: its blocks and messages, and the dump "testtxt.bin" of
// what it sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "meter/meter_download.h"
#include "temp_dir.h"
#include "transfer_fixture.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

TEST(MeterDownload, ProfileSends479BlocksWithTheMetersMessages)
{
    {
        TransferFixture f;
        EXPECT_EQ(f.transfer.run(*f.image, meterDownloadProfile()).outcome, TransferOutcome::Completed);
        EXPECT_EQ(f.device.frames.size(), 479u);
        EXPECT_EQ(f.device.frames.back().bytes, expectedFrame(*f.image, 479));
        EXPECT_EQ(f.device.trailer, Bytes{4});
        EXPECT_EQ(f.view.lastMessage(), "Download Complete              ");
    }
    {
        TransferFixture f;
        f.device.handshakeReply = {};
        f.transfer.run(*f.image, meterDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download failed               : the meter did not answer the start byte");
    }
    {
        TransferFixture f;
        f.device.handshakeReply = sampleReply(6);
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 0 ? Bytes{0x15} : Bytes{6}; };
        f.transfer.run(*f.image, meterDownloadProfile());
        EXPECT_EQ(f.device.frames[1].at - f.device.frames[0].at, ms(5 + 500)) << "the 500 ms resend pause";
    }
    {
        TransferFixture f;
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 3 ? Bytes{} : Bytes{6}; };
        f.transfer.run(*f.image, meterDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download failed : the meter did not answer block 4");
    }
}

TEST(MeterDownload, DumpsTheSentBytesInPlace)
{
    {
        LinkFixture f;
        TempDir dir;
        auto image = patternImage(1);
        EXPECT_EQ(runMeterDownload(f.transfer, *image, dir.path()).transfer.outcome, TransferOutcome::Completed);
        const Bytes dump = readFile(dir / "testtxt.bin");
        ASSERT_EQ(dump.size(), 61312u);
        EXPECT_TRUE(std::equal(dump.begin(), dump.end(), image->begin()));
        EXPECT_EQ(dump[57344], sampleReply()[0]) << "the dump holds the reply the device sent";
    }
    {
        LinkFixture f;
        TempDir dir;
        writeFile(dir / "testtxt.bin", Bytes(70000, 0xEE));
        auto image = patternImage(2);
        runMeterDownload(f.transfer, *image, dir.path());
        const Bytes dump = readFile(dir / "testtxt.bin");
        ASSERT_EQ(dump.size(), 70000u) << "an existing file is not shortened";
        EXPECT_TRUE(std::equal(image->begin(), image->begin() + 61312, dump.begin()));
        EXPECT_EQ(dump[61312], 0xEE);
    }
}

TEST(MeterDownload, FailedDownloadWritesNoDump)
{
    LinkFixture f;
    TempDir dir;
    f.device.handshakeReply = {};
    auto image = patternImage(3);
    EXPECT_EQ(runMeterDownload(f.transfer, *image, dir.path()).transfer.outcome, TransferOutcome::TimedOut);
    EXPECT_FALSE(std::filesystem::exists(dir / "testtxt.bin"));
}
