// SPDX-License-Identifier: GPL-3.0-or-later
// Both tools' download profiles in one table: the blocks each sends and the
// messages it shows when done, when the device does not answer the start
// byte and when it stops answering a block.
#include <gtest/gtest.h>

#include "finder/finder_download.h"
#include "line_fixture.h"
#include "meter/meter_download.h"
#include "transfer_ending.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// One row per tool: the factory for its profile, how many 133-byte frames a full transfer sends,
// and the exact texts the view shows after each of the three runs below.
struct ProfileCase {
    const char* tool;
    TransferProfile (*profile)();
    std::size_t blocks;
    const char* completed;
    const char* noStartAnswer;
    const char* noBlock4Answer;
};

// The texts are compared character for character, so their inner and trailing spaces must stay
// exactly as written.
const ProfileCase ProfileCases[] = {
    {"meter", meter::meterDownloadProfile, 479, "Download Complete              ",
     "Download failed               : the meter did not answer the start byte",
     "Download failed : the meter did not answer block 4"},
    {"finder", finder::finderDownloadProfile, 453, " End ",
     "Download Failure of  Hn4 .....: the finder did not answer the start byte",
     "Download Failure of  Hn4.....: the finder did not answer block 4"},
};

}  // namespace

TEST(DownloadProfiles, EachSendsItsBlocksWithItsOwnMessages)
{
    // Each tool gets three fresh fixtures, so no device script or view state carries over from one
    // run to the next.
    for (const ProfileCase& c : ProfileCases) {
        SCOPED_TRACE(c.tool);
        {
            ShownTransferFixture f;
            EXPECT_EQ(ending(f.show(c.profile())), Completed);
            EXPECT_EQ(f.device.frames.size(), c.blocks);
            // The last frame must be block `blocks`. For the meter that is block 479: number byte
            // 479 % 256 = 223, data from offset 478 * 128.
            EXPECT_EQ(f.device.frames.back().bytes, expectedFrame(*f.image, static_cast<int>(c.blocks)));
            // After the frames, the device sees only the end byte 4.
            EXPECT_EQ(f.device.trailer, Bytes{4});
            EXPECT_EQ(f.view.lastMessage(), c.completed);
        }
        {
            ShownTransferFixture f;
            // An empty reply leaves the device silent after the start byte 100.
            f.device.handshakeReply = {};
            f.show(c.profile());
            EXPECT_EQ(f.view.lastMessage(), c.noStartAnswer);
        }
        {
            ShownTransferFixture f;
            // Index 3 is the fourth frame, so blocks 1 to 3 get 6 and block 4 gets nothing.
            f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 3 ? Bytes{} : Bytes{6}; };
            f.show(c.profile());
            EXPECT_EQ(f.view.lastMessage(), c.noBlock4Answer);
        }
    }
}
