// SPDX-License-Identifier: GPL-3.0-or-later
// The factory image file and the factory restore.
#include <gtest/gtest.h>

#include <algorithm>

#include "line_fixture.h"
#include "meter/factory_restore.h"
#include "problem_text.h"
#include "temp_dir.h"
#include "transfer_ending.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

TEST(FactoryImageFile, StoredBytesAreComplementedWithHalvesSwapped)
{
    // Stored byte to image byte: the halves are swapped, then complemented. So 0x12 becomes 0x21,
    // then 0xDE, and 0x01 becomes 0x10, then 0xEF. 0xA5 and 0x0F map to themselves.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0xA5, 0xA5}, {0x00, 0xFF}, {0x0F, 0x0F}, {0x12, 0xDE}, {0xFF, 0x00}, {0x01, 0xEF},
    };
    for (const auto& [stored, image] : cases) {
        EXPECT_EQ(transformFactoryByte(stored), image) << int(stored);
        // Applying the transform twice gives the byte back, which factoryFileBytes relies on to
        // store an image.
        EXPECT_EQ(transformFactoryByte(image), stored) << "its own inverse";
    }
}

namespace {

// The image a synthetic factory file should give: a pattern that differs
// from block to block.
std::unique_ptr<Image> factoryImage()
{
    auto image = std::make_unique<Image>();
    for (int o = 0; o < ImageSize; ++o)
        (*image)[o] = static_cast<std::uint8_t>(o * 13 + o / 256);
    return image;
}

// Header (version bytes 01..06 at 33..38) and the stored bytes of `image`.
Bytes factoryFileBytes(const Image& image)
{
    // A 128-byte header, all zero but bytes 33..38; the stored image bytes follow from offset 128.
    Bytes file(128, 0);
    for (int i = 0; i < 6; ++i)
        file[33 + i] = static_cast<std::uint8_t>(i + 1);
    for (std::uint8_t byte : image)
        file.push_back(transformFactoryByte(byte));
    return file;
}

struct RestoreFixture : ShownTransferFixture {
    TempDir dir;
    std::filesystem::path factoryPath = dir / "Tv3ovl.dll";
    std::unique_ptr<Image> image = std::make_unique<Image>();

    RestoreFixture()
    {
        const Bytes file = factoryFileBytes(*factoryImage());
        writeFile(factoryPath, file);
        // 0x77 marks what the restore leaves alone, and the factory pattern marks what it writes.
        image->fill(0x77);  // what an earlier build left
    }
    TransferReport restore()
    {
        // Preparation must succeed before the transfer. show() then runs sendRestoreImage on the
        // fixture's simulated line and records what the view was shown.
        EXPECT_EQ(messageOf(prepareRestoreImage(FactoryImageFile(factoryPath), *image)), std::nullopt);
        return show(factoryRestoreProfile(),
                    [&](TransferEvents& shown) { return sendRestoreImage(line, Com1, *image, shown); });
    }
};

}  // namespace

TEST(FactoryRestore, SendsTheFactoryImageWithTheMetersReplyAndCount229)
{
    RestoreFixture f;
    EXPECT_EQ(ending(f.restore()), Completed);

    Image expected = *factoryImage();
    // The expected image: factory bytes below 60000 and 0x77 from there on. The count field at
    // 57342..57343 is 0 then 229, high byte first, and the meter's handshake reply starts at
    // 57344.
    std::fill(expected.begin() + 60000, expected.end(), 0x77);  // kept from before
    expected[57342] = 0;
    expected[57343] = 229;
    const Bytes reply = sampleReply();
    std::copy(reply.begin(), reply.end(), expected.begin() + 57344);
    EXPECT_EQ(*f.image, expected);

    // 453 frames of 128 data bytes at frame bytes 3..130, so 453 × 128 = 57984 image bytes are
    // sent.
    ASSERT_EQ(f.device.frames.size(), 453u);
    Bytes sentData;
    for (const ReceivedFrame& frame : f.device.frames)
        sentData.insert(sentData.end(), frame.bytes.begin() + 3, frame.bytes.begin() + 131);
    EXPECT_EQ(sentData, Bytes(expected.begin(), expected.begin() + 57984));
    // Offset 57342 lies 57342 − 447 × 128 = 126 bytes into frame 447, which is frame byte 3 + 126
    // = 129.
    EXPECT_EQ(f.device.frames[447].bytes[129], 0);  // offset 57342, in block 448
    EXPECT_EQ(f.device.frames[447].bytes[130], 229);
    EXPECT_EQ(f.device.trailer, Bytes{4});

    EXPECT_EQ(f.view.messages, (std::vector<std::string>{"Please Wait .....", "Download ......",
                                                         " Restore Complete                  "}));
    // Progress reaches all 453 blocks before the last report resets it to 0.
    EXPECT_EQ(f.view.progress.at(f.view.progress.size() - 2), 453);
    EXPECT_EQ(f.view.lastProgress(), 0);
    EXPECT_FALSE(f.line.isOpen());
}

TEST(FactoryRestore, PausesFor200msBeforeResending)
{
    const std::pair<std::uint8_t, SimMicros> firstBlock[] = {{0x06, millis(200)}, {0x21, millis(400)}};
    // The first frame's time follows the handshake reply's first byte: 200 ms after 0x06, 400 ms
    // after 0x21.
    for (const auto& [first, at] : firstBlock) {
        RestoreFixture f;
        f.device.handshakeReply = sampleReply(first);
        f.restore();
        EXPECT_EQ(f.device.frames[0].at, at) << int(first);
    }

    RestoreFixture f;
    // Frame 6, which is block 7, is refused with 0x15, so frame 7 repeats it byte for byte and
    // adds one frame to the 453.
    f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 6 ? Bytes{0x15} : Bytes{6}; };
    EXPECT_EQ(ending(f.restore()), Completed);
    ASSERT_EQ(f.device.frames.size(), 454u);
    EXPECT_EQ(f.device.frames[7].number(), 7);
    EXPECT_EQ(f.device.frames[7].bytes, f.device.frames[6].bytes);
    // The usual 5 ms between frames plus the 200 ms pause before a resend.
    EXPECT_EQ(f.device.frames[7].at - f.device.frames[6].at, millis(5 + 200));
    EXPECT_EQ(f.view.lastMessage(), " Restore Complete                  ");
}

TEST(FactoryRestore, TenUnansweredBlocksInARowStopTheRestore)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> silent;  // frames (from 0) the meter leaves unanswered, first to last
        std::optional<ProblemKind> outcome;
        std::size_t frames;
        std::string message;
        int progress;  // before the final reset to 0 of a completed restore
    };
    // Frames count from 0 and blocks from 1, so silent frames 10..19 are blocks 11..20. Ten silent
    // blocks in a row stop the restore. Two runs of nine split by one answer complete with 18
    // unacknowledged. The last ten stop it even though every block was sent.
    const Case cases[] = {
        {"ten in a row", {{10, 19}}, ProblemKind::DeviceSilent, 20,
         "Restore stopped: the meter did not answer blocks 11 to 20", 10},
        {"nine, an answer, nine", {{10, 18}, {20, 28}}, Completed, 453,
         "Restore finished, 18 blocks not acknowledged", 453},
        {"the last nine", {{444, 452}}, Completed, 453,
         "Restore finished, 9 blocks not acknowledged", 453},
        {"the last ten", {{443, 452}}, ProblemKind::DeviceSilent, 453,
         "Restore stopped: the meter did not answer blocks 444 to 453", 443},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFixture f;
        // An empty answer is silence; every other frame is acknowledged with 6.
        f.device.answerFor = [&](int index, const ReceivedFrame&) {
            for (const auto& [first, last] : c.silent)
                if (index >= first && index <= last)
                    return Bytes{};
            return Bytes{6};
        };
        const TransferReport result = f.restore();
        EXPECT_EQ(ending(result), c.outcome);
        ASSERT_EQ(f.device.frames.size(), c.frames) << "each unanswered block goes out once";
        EXPECT_EQ(f.view.lastMessage(), c.message);
        EXPECT_EQ(f.line.isOpen(), false);
        if (c.outcome == Completed) {
            EXPECT_EQ(f.device.trailer, Bytes{4});
            // Completed restores send the end byte and reach full progress before the reset.
            EXPECT_EQ(f.view.progress.at(f.view.progress.size() - 2), c.progress);
            continue;
        }
        // Stopped as the tenth time-out ends, with no end byte.
        EXPECT_EQ(f.clock.now(), f.device.frames.back().at + millis(3000));
        EXPECT_TRUE(f.device.trailer.empty());
        EXPECT_FALSE(f.view.lampOpen);
        // 10 and 443: the blocks answered before the silent run began.
        EXPECT_EQ(f.view.lastProgress(), c.progress) << "the last block the meter answered";
    }
}

TEST(FactoryRestore, UnansweredBlockGoesOnAfterItsTimeOut)
{
    RestoreFixture f;
    // Only frame 10, block 11, goes unanswered.
    f.device.answerFor = [](int index, const ReceivedFrame&) { return index == 10 ? Bytes{} : Bytes{6}; };
    const TransferReport result = f.restore();
    EXPECT_EQ(ending(result), Completed);
    EXPECT_EQ(result.unansweredBlocks, 1);
    ASSERT_EQ(f.device.frames.size(), 453u);
    // Frame 11 is block 12: the silent block is not resent.
    EXPECT_EQ(f.device.frames[11].number(), 12);
    // The next block leaves after the 3000 ms time-out plus the usual 5 ms.
    EXPECT_EQ(f.device.frames[11].at - f.device.frames[10].at, millis(3000 + 5));
    EXPECT_EQ(f.view.lastMessage(), "Restore finished, 1 block not acknowledged");
}

TEST(FactoryRestore, MeterSilentAfterARefusalStopsAfterTenResends)
{
    // Without a 6 to fall back on, the unanswered block is sent again and again.
    RestoreFixture f;
    // Block 5 is refused with 0x15 and is never answered after that.
    f.device.answerFor = [&](int index, const ReceivedFrame&) {
        if (index == 40)
            f.line.unplug();  // ends a restore that would otherwise never stop
        if (index == 4)
            return Bytes{0x15};
        return index < 4 ? Bytes{6} : Bytes{};
    };
    EXPECT_EQ(ending(f.restore()), ProblemKind::DeviceSilent);
    // Frames 4..14 are block 5: the refused send and ten silent resends, after which the restore
    // stops.
    ASSERT_EQ(f.device.frames.size(), 15u);
    for (std::size_t i = 4; i < 15; ++i)
        EXPECT_EQ(f.device.frames[i].number(), 5);
    EXPECT_EQ(f.view.lastMessage(), "Restore stopped: the meter did not answer block 5 (sent 10 times)");
    // 4: only blocks 1..4 were acknowledged.
    EXPECT_EQ(f.view.lastProgress(), 4);
    EXPECT_TRUE(f.device.trailer.empty());
    EXPECT_FALSE(f.line.isOpen());
}

TEST(FactoryRestore, UnansweredBlockAfterARefusalIsSentAgain)
{
    // No 6 to fall back on: the block goes out again every 3000 + 5 + 200 ms.
    RestoreFixture f;
    f.device.handshakeReply = sampleReply(6);
    // Frame 0 is refused and frames 1 and 2 go unanswered; frame 3, still block 1, is
    // acknowledged.
    f.device.answerFor = [](int index, const ReceivedFrame&) {
        if (index == 0)
            return Bytes{0x15};
        return index <= 2 ? Bytes{} : Bytes{6};
    };
    f.restore();
    ASSERT_GE(f.device.frames.size(), 4u);
    EXPECT_EQ(f.device.frames[3].number(), 1);
    EXPECT_EQ(f.device.frames[2].at - f.device.frames[1].at, millis(3000 + 5 + 200));
    EXPECT_EQ(f.view.lastMessage(), " Restore Complete                  ");
}

TEST(FactoryRestore, LostPortIsToldInThePortsWordsAlone)
{
    RestoreFixture f;
    f.device.answerFor = [&](int index, const ReceivedFrame&) {
        if (index == 7)
            f.line.unplug();
        // Block 8 goes unanswered because the line is unplugged as it arrives.
        return index == 7 ? Bytes{} : Bytes{6};
    };
    EXPECT_EQ(ending(f.restore()), ProblemKind::PortLost);
    // The port's own sentence stands alone, with no "Restore stopped" prefix.
    EXPECT_EQ(f.view.lastMessage(), "Connection lost on COM1 (/dev/ttyS0): device disconnected");
    // 7: frames 0..6 were acknowledged before the port was lost.
    EXPECT_EQ(f.view.lastProgress(), 7);
    EXPECT_FALSE(f.line.isOpen());
}

TEST(FactoryRestore, HandshakeTimeoutLeavesThePortOpen)
{
    RestoreFixture f;
    // No handshake reply: the meter stays silent after the start byte.
    f.device.handshakeReply = {};
    EXPECT_EQ(ending(f.restore()), ProblemKind::HandshakeUnanswered);
    // The handshake is given up after 2000 ms of simulated time.
    EXPECT_EQ(f.clock.now(), millis(2000));
    EXPECT_EQ(f.view.lastMessage(), "Download failed : the meter did not answer the start byte");
    // Only the start byte 100 went out, and unlike a lost port the line is left open.
    EXPECT_EQ(f.line.sentBytes(), Bytes{100});
    EXPECT_TRUE(f.line.isOpen());
    EXPECT_EQ((*f.image)[57342], transformFactoryByte(factoryFileBytes(*factoryImage())[128 + 57342]))
        << "the count field is written only after the handshake";
}

TEST(FactoryRestore, MissingOrShortFactoryFileIsRefused)
{
    struct Case {
        std::size_t fileSize;  // 0: no file at all
        const char* message;
    };
    const Case cases[] = {
        {0, "Cannot restore: Tv3ovl.dll missing"},
        {64127, "Cannot restore: Tv3ovl.dll too short (64127 of 64128 bytes)"},
        {39, "Cannot restore: Tv3ovl.dll too short (39 of 64128 bytes)"},
    };
    for (const Case& c : cases) {
        RestoreFixture f;
        // Removes the fixture's good file; a size of 0 leaves no file at all.
        std::filesystem::remove(f.factoryPath);
        if (c.fileSize > 0)
            writeFile(f.factoryPath, Bytes(c.fileSize, 0xAA));
        const auto refusal = messageOf(prepareRestoreImage(FactoryImageFile(f.factoryPath), *f.image));
        ASSERT_TRUE(refusal.has_value()) << c.fileSize;
        // Each refusal adds "Cannot restore: " before the factory file's own message, which tells
        // the size read against 64128.
        EXPECT_EQ(*refusal, c.message);
        // Even the first byte keeps the fixture's 0x77: nothing is copied from a short file.
        EXPECT_EQ((*f.image)[0], 0x77) << "the image is untouched";
    }
}

TEST(FactoryRestore, PortThatCannotOpenSendsNoEndByte)
{
    RestoreFixture f;
    // Opening fails as PortInUse, with the system's text given here.
    f.line.failOpenWith("Device or resource busy", ProblemKind::PortInUse);
    EXPECT_EQ(ending(f.restore()), ProblemKind::PortInUse);
    // Not even the start byte 100 goes out.
    EXPECT_TRUE(f.line.sentBytes().empty());
    EXPECT_EQ(f.view.lastMessage(), "COM1 (/dev/ttyS0) is in use by another program");
}
