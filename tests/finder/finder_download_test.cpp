// SPDX-License-Identifier: GPL-3.0-or-later
// The finder download: its blocks and messages, and the device image file
// "qkovl.dat" it sends.
#include <gtest/gtest.h>

#include "finder/finder_download.h"
#include "temp_dir.h"
#include "line_fixture.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

TEST(FinderDownload, ProfileSends453BlocksWithTheFindersMessages)
{
    {
        ShownTransferFixture f;
        EXPECT_EQ(f.show(finderDownloadProfile()).outcome, TransferOutcome::Completed);
        EXPECT_EQ(f.device.frames.size(), 453u);
        EXPECT_EQ(f.device.frames.back().bytes, expectedFrame(*f.image, 453));
        EXPECT_EQ(f.device.trailer, Bytes{4});
        EXPECT_EQ(f.view.lastMessage(), " End ");
    }
    {
        ShownTransferFixture f;
        f.device.handshakeReply = {};
        f.show(finderDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download Failure of  Hn4 .....: the finder did not answer the start byte");
    }
    {
        ShownTransferFixture f;
        f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 3 ? Bytes{} : Bytes{6}; };
        f.show(finderDownloadProfile());
        EXPECT_EQ(f.view.lastMessage(), "Download Failure of  Hn4.....: the finder did not answer block 4");
    }
}


TEST(FinderDownload, SendsThePreparedImageWithTheReply)
{
    ShownTransferFixture f;
    const auto image = patternImage(4);
    auto sent = std::make_unique<Image>(*image);
    EXPECT_EQ(f.show(finderDownloadProfile(),
                     [&](TransferEvents& events) { return sendFinderImage(f.line, Com1, *sent, events); })
                  .outcome,
              TransferOutcome::Completed);
    ASSERT_EQ(f.device.frames.size(), 453u);
    EXPECT_EQ(Bytes(f.device.frames[0].bytes.begin() + 3, f.device.frames[0].bytes.begin() + 131),
              Bytes(image->begin(), image->begin() + 128));
    const Bytes reply = sampleReply();
    EXPECT_EQ(Bytes(f.device.frames[448].bytes.begin() + 3, f.device.frames[448].bytes.begin() + 131),
              Bytes(reply.begin(), reply.begin() + 128));
    EXPECT_EQ(f.view.lastMessage(), " End ");
}
