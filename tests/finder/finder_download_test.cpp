// SPDX-License-Identifier: GPL-3.0-or-later
// The finder download: the device image file "qkovl.dat" it sends (its
// blocks and messages are in the table of both tools' profiles).
#include <gtest/gtest.h>

#include "finder/finder_download.h"
#include "temp_dir.h"
#include "line_fixture.h"
#include "transfer_ending.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

// The finder profile's blocks and messages are in
// tests/transfer/download_profiles_test.cpp, beside the meter's.

TEST(FinderDownload, SendsThePreparedImageWithTheReply)
{
    ShownTransferFixture f;
    const auto image = patternImage(4);
    auto sent = std::make_unique<Image>(*image);
    EXPECT_EQ(ending(f.show(finderDownloadProfile(),
                            [&](TransferEvents& events) { return sendFinderImage(f.line, Com1, *sent, events); })),
              Completed);
    ASSERT_EQ(f.device.frames.size(), 453u);
    EXPECT_EQ(Bytes(f.device.frames[0].bytes.begin() + 3, f.device.frames[0].bytes.begin() + 131),
              Bytes(image->begin(), image->begin() + 128));
    const Bytes reply = sampleReply();
    EXPECT_EQ(Bytes(f.device.frames[448].bytes.begin() + 3, f.device.frames[448].bytes.begin() + 131),
              Bytes(reply.begin(), reply.begin() + 128));
    EXPECT_EQ(f.view.lastMessage(), " End ");
}
