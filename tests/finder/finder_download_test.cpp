// SPDX-License-Identifier: GPL-3.0-or-later
// The finder download: its blocks and messages, and the device image file
// "qkovl.dat" it sends.
#include <gtest/gtest.h>

#include "finder/finder_download.h"
#include "temp_dir.h"
#include "transfer_fixture.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

TEST(FinderDownload, ProfileSends453BlocksWithTheFindersMessages)
{
    {
        TransferFixture f;
        EXPECT_EQ(f.transfer.run(*f.image, finderDownloadProfile()).outcome, TransferOutcome::Completed);
        EXPECT_EQ(f.device.frames.size(), 453u);
        EXPECT_EQ(f.device.frames.back().bytes, expectedFrame(*f.image, 453));
        EXPECT_EQ(f.device.trailer, Bytes{4});
        EXPECT_EQ(f.view.lastMessage(), " End ");
    }
    {
        TransferFixture f;
        f.device.handshakeReply = {};
        f.transfer.run(*f.image, finderDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download Failure of  Hn4 .....: the finder did not answer the start byte");
    }
    {
        TransferFixture f;
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 3 ? Bytes{} : Bytes{6}; };
        f.transfer.run(*f.image, finderDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download Failure of  Hn4.....: the finder did not answer block 4");
    }
}


TEST(FinderDownload, SendsThePreparedImageWithTheReply)
{
    LinkFixture f;
    const auto image = patternImage(4);
    auto sent = std::make_unique<Image>(*image);
    EXPECT_EQ(runFinderDownload(f.transfer, *sent).outcome, TransferOutcome::Completed);
    ASSERT_EQ(f.device.frames.size(), 453u);
    EXPECT_EQ(Bytes(f.device.frames[0].bytes.begin() + 3, f.device.frames[0].bytes.begin() + 131),
              Bytes(image->begin(), image->begin() + 128));
    const Bytes reply = sampleReply();
    EXPECT_EQ(Bytes(f.device.frames[448].bytes.begin() + 3, f.device.frames[448].bytes.begin() + 131),
              Bytes(reply.begin(), reply.begin() + 128));
    EXPECT_EQ(f.view.lastMessage(), " End ");
}
