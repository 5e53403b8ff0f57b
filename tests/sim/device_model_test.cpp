// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device's side of the download: handshake, frame checks,
// answers, storage and the injected faults, fed byte by byte.
#include <gtest/gtest.h>

#include "block_frame.h"
#include "sim/device_model.h"

using namespace toolbox;
using toolbox::testing::blockFrame;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Data of a block whose first byte is `first`, the rest zero.
Bytes blockData(std::uint8_t first)
{
    // 128 bytes is one block's data; the distinct first byte lets a test find which block landed
    // where in the image.
    Bytes data(128, 0);
    data[0] = first;
    return data;
}

// Feeds the bytes one at a time and collects every answer.
Bytes feed(DeviceModel& device, const Bytes& bytes)
{
    Bytes answers;
    // One byte at a time, as a port would deliver them, so the device's frame assembly is
    // exercised across every byte boundary.
    for (std::uint8_t byte : bytes) {
        const Bytes answer = device.onByte(byte);
        answers.insert(answers.end(), answer.begin(), answer.end());
    }
    return answers;
}

// A device past its handshake.
DeviceModel started(DeviceFaults faults = {})
{
    DeviceModel device(faults);
    // Byte 100 is the handshake; its 512-byte reply is dropped here, and transfersStarted is
    // already 1 afterwards.
    device.onByte(100);
    return device;
}

// Sends blocks first..last (1-based) with distinct data; returns the answers.
Bytes sendBlocks(DeviceModel& device, int first, int last)
{
    Bytes answers;
    for (int n = first; n <= last; ++n) {
        // The frame number is n % 256, so block 256 goes out numbered 0; the data's first byte n
        // (also mod 256) tells blocks apart in the image.
        const Bytes answer = feed(device, blockFrame(static_cast<std::uint8_t>(n % 256), blockData(static_cast<std::uint8_t>(n))));
        answers.insert(answers.end(), answer.begin(), answer.end());
    }
    return answers;
}

}  // namespace

TEST(DeviceModel, AnswersOnlyTheHandshakeByteWithItsDefaultPattern)
{
    DeviceModel device;
    // Before a handshake, frames and end bytes are not taken.
    EXPECT_TRUE(feed(device, {1, 4, 0x55}).empty());
    EXPECT_EQ(device.transfersStarted(), 0);

    const Bytes reply = device.onByte(100);
    ASSERT_EQ(reply.size(), 512u);
    // (k * 7 + 3) & 0xFF, worked by hand.
    EXPECT_EQ(reply[0], 3);
    EXPECT_EQ(reply[1], 10);
    // 36 * 7 + 3 = 255 is the last value before the wrap; 37 * 7 + 3 = 262 leaves 6, 256 * 7 + 3 =
    // 1795 leaves 3, and 511 * 7 + 3 = 3580 leaves 252.
    EXPECT_EQ(reply[36], 255);
    EXPECT_EQ(reply[37], 6);
    EXPECT_EQ(reply[256], 3);
    EXPECT_EQ(reply[511], 252);
    EXPECT_EQ(device.transfersStarted(), 1);
}

TEST(DeviceModel, AnswersWithGivenHandshakeBytes)
{
    Bytes given(512);
    for (int k = 0; k < 512; ++k)
        given[k] = static_cast<std::uint8_t>(511 - k);
    // The second argument replaces the computed pattern as the whole handshake reply.
    DeviceModel device({}, given);
    EXPECT_EQ(device.onByte(100), given);
}

TEST(DeviceModel, StoresAcknowledgedBlocksInOrderUntilTheEndByte)
{
    DeviceModel device = started();
    // Zero data with a last byte of 1: CRC 0x1021, worked by hand, high byte first.
    Bytes lastByteOne(128, 0);
    lastByteOne[127] = 1;
    // A frame is the number, its complement (1 + 254 = 255), 128 data bytes and two CRC bytes: 133
    // bytes in all.
    Bytes hand{1, 1, 254};
    hand.insert(hand.end(), lastByteOne.begin(), lastByteOne.end());
    hand.push_back(0x10);
    hand.push_back(0x21);
    EXPECT_EQ(feed(device, hand), Bytes{6});
    EXPECT_EQ(feed(device, blockFrame(2, blockData(0xAB))), Bytes{6});
    EXPECT_FALSE(device.finished());
    // The end byte 4 gets no answer; it closes the transfer.
    EXPECT_TRUE(feed(device, {4}).empty());

    EXPECT_TRUE(device.finished());
    Bytes expected = lastByteOne;
    const Bytes second = blockData(0xAB);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(device.image(), expected);
    EXPECT_EQ(device.blocksAccepted(), 2);
    // One handshake byte, two 133-byte frames and the end byte: 268.
    EXPECT_EQ(device.bytesReceived(), 1 + 2 * 133 + 1);
    EXPECT_EQ(device.framesNaked(), 0);
}

TEST(DeviceModel, RefusesDamagedOrMisnumberedFrames)
{
    struct Case {
        const char* name;
        Bytes bytes;
        FrameVerdict verdict;
    };
    Bytes badComplement = blockFrame(1, blockData(9));
    // With number 1 the complement must be 254; 0xFF fails that check before the CRC is looked at.
    badComplement[2] = 0xFF;
    Bytes badCrc = blockFrame(1, blockData(9));
    // Index 132 is the last byte of the 133, the CRC's low byte.
    badCrc[132] ^= 0x01;
    Bytes flippedData = blockFrame(1, blockData(9));
    // Changed data shows up only as a CRC mismatch; there is no separate verdict for it.
    flippedData[3 + 64] = 0x80;
    Bytes crcLowFirst{1, 1, 254};
    Bytes lastByteOne(128, 0);
    lastByteOne[127] = 1;
    crcLowFirst.insert(crcLowFirst.end(), lastByteOne.begin(), lastByteOne.end());
    // The same two CRC bytes in swapped order are refused, so the byte order is part of the check.
    crcLowFirst.push_back(0x21);
    crcLowFirst.push_back(0x10);
    const Case cases[] = {
        {"complement", badComplement, FrameVerdict::BadComplement},
        {"crc", badCrc, FrameVerdict::BadCrc},
        {"data", flippedData, FrameVerdict::BadCrc},
        {"crc byte order", crcLowFirst, FrameVerdict::BadCrc},
        {"number ahead", blockFrame(2, blockData(9)), FrameVerdict::WrongNumber},
        {"number zero", blockFrame(0, blockData(9)), FrameVerdict::WrongNumber},
    };
    for (const Case& c : cases) {
        DeviceModel device = started();
        // 0x15 (ASCII NAK) refuses a frame, 6 (ACK) accepts one; a refused frame is still recorded
        // in frames() but adds nothing to the image.
        EXPECT_EQ(feed(device, c.bytes), Bytes{0x15}) << c.name;
        ASSERT_EQ(device.frames().size(), 1u) << c.name;
        EXPECT_EQ(device.frames()[0].verdict, c.verdict) << c.name;
        EXPECT_TRUE(device.image().empty()) << c.name;
        EXPECT_EQ(device.framesNaked(), 1) << c.name;
        // The right block still goes through afterwards.
        EXPECT_EQ(feed(device, blockFrame(1, blockData(9))), Bytes{6}) << c.name;
        EXPECT_EQ(device.blocksAccepted(), 1) << c.name;
    }
}

TEST(DeviceModel, AcknowledgesARepeatWithoutStoringItTwice)
{
    DeviceModel device = started();
    sendBlocks(device, 1, 7);
    // Block 7 sent again is acknowledged, and its record is the eighth entry of frames(), hence
    // index 7.
    EXPECT_EQ(sendBlocks(device, 7, 8), (Bytes{6, 6}));

    EXPECT_EQ(device.blocksAccepted(), 8);
    EXPECT_EQ(device.timesReceived(7), 2);
    EXPECT_EQ(device.frames()[7].verdict, FrameVerdict::Repeated);
    EXPECT_EQ(device.resends(), 1);
    EXPECT_EQ(device.image()[7 * 128], 8);  // block 8 follows block 7 once
}

TEST(DeviceModel, CountsBlocksPastTheWrapOfTheFrameNumber)
{
    DeviceModel device = started();
    // All 257 frames are acknowledged, so the device counts blocks on past the number's wrap from
    // 255 to 0.
    EXPECT_EQ(sendBlocks(device, 1, 257), Bytes(257, 6));
    // Block 256 is numbered 0; its repeat is recognised as such.
    EXPECT_EQ(device.frames()[255].number, 0);
    EXPECT_EQ(device.frames()[255].block, 256);
    EXPECT_EQ(sendBlocks(device, 257, 257), Bytes{6});
    EXPECT_EQ(device.frames().back().verdict, FrameVerdict::Repeated);
    EXPECT_EQ(device.blocksAccepted(), 257);
}

TEST(DeviceModel, InjectedFaults)
{
    struct Case {
        const char* name;
        DeviceFaults faults;
        Bytes answers;  // to blocks 4, 5, 5, 5, 6, after blocks 1 to 4
        int blocksAccepted;
    };
    DeviceFaults nakTwice;
    nakTwice.nakBlock = 5;
    nakTwice.nakTimes = 2;
    DeviceFaults ackNak;
    ackNak.mixedAnswerBlock = 5;
    DeviceFaults nakAck;
    nakAck.mixedAnswerBlock = 5;
    nakAck.mixedAckLast = true;
    DeviceFaults silent;
    silent.silentAfterBlock = 5;
    // Block 4 is already stored, so its first answer is always an acknowledged repeat; a mixed
    // answer gives two bytes for one frame, which is why those cases have six answers.
    const Case cases[] = {
        {"nak twice", nakTwice, {6, 0x15, 0x15, 6, 6}, 6},
        // Refused, as the last byte counts: the next frame of block 5 is new.
        {"ack then nak", ackNak, {6, 6, 0x15, 6, 6, 6}, 6},
        // Accepted: the next two frames of block 5 are repeats.
        {"nak then ack", nakAck, {6, 0x15, 6, 6, 6, 6}, 6},
        {"silent after 5", silent, {6, 6}, 5},
    };
    for (const Case& c : cases) {
        DeviceModel device = started(c.faults);
        sendBlocks(device, 1, 4);
        Bytes answers;
        for (int n : {4, 5, 5, 5, 6}) {
            const Bytes answer = sendBlocks(device, n, n);
            answers.insert(answers.end(), answer.begin(), answer.end());
        }
        EXPECT_EQ(answers, c.answers) << c.name;
        EXPECT_EQ(device.blocksAccepted(), c.blocksAccepted) << c.name;
        // Every case has all three block-5 frames counted, even the silent one.
        EXPECT_EQ(device.timesReceived(5), 3) << c.name;
    }
}

TEST(DeviceModel, SendsAShortHandshakeWhenTold)
{
    DeviceFaults faults;
    faults.handshakeBytes = 511;
    DeviceModel device(faults);
    const Bytes reply = device.onByte(100);
    ASSERT_EQ(reply.size(), 511u);
    // 510 * 7 + 3 = 3573, and 3573 & 0xFF = 245: the shortened reply keeps the same pattern.
    EXPECT_EQ(reply[510], static_cast<std::uint8_t>((510 * 7 + 3) & 0xFF));
}

TEST(DeviceModel, HangsUpAfterTakingTheBlockUnanswered)
{
    DeviceFaults faults;
    // Block 3 is stored and left unanswered, and from then on the device takes nothing.
    faults.hangUpAfterBlock = 3;
    DeviceModel device = started(faults);
    EXPECT_EQ(sendBlocks(device, 1, 2), (Bytes{6, 6}));
    EXPECT_FALSE(device.hungUp());
    EXPECT_TRUE(sendBlocks(device, 3, 3).empty());
    EXPECT_TRUE(device.hungUp());
    EXPECT_EQ(device.blocksAccepted(), 3);
    // Nothing is taken any more, not even a new handshake.
    EXPECT_TRUE(feed(device, {4, 100}).empty());
    EXPECT_FALSE(device.finished());
}

TEST(DeviceModel, StartsAFreshTransferOnTheNextHandshake)
{
    DeviceFaults faults;
    faults.nakBlock = 1;
    faults.nakTimes = 1;
    DeviceModel device = started(faults);
    sendBlocks(device, 1, 3);
    // The end byte finishes the first transfer, so the handshake below starts a second one.
    feed(device, {4});
    ASSERT_TRUE(device.finished());

    EXPECT_EQ(device.onByte(100).size(), 512u);
    EXPECT_FALSE(device.finished());
    EXPECT_TRUE(device.image().empty());
    EXPECT_TRUE(device.frames().empty());
    // Only the new handshake byte counts: counters, frames and image were cleared by it.
    EXPECT_EQ(device.bytesReceived(), 1);
    // The faults apply again to the new transfer.
    EXPECT_EQ(sendBlocks(device, 1, 1), Bytes{0x15});
    EXPECT_EQ(device.transfersStarted(), 2);
}

TEST(DeviceModel, AHandshakeByteInsideAFrameIsData)
{
    DeviceModel device = started();
    // The first data byte is 100, the handshake value, yet inside a frame it is stored as data and
    // starts no transfer.
    EXPECT_EQ(feed(device, blockFrame(1, blockData(100))), Bytes{6});
    EXPECT_EQ(device.transfersStarted(), 1);
    EXPECT_EQ(device.image()[0], 100);
}
