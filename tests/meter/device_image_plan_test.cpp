// SPDX-License-Identifier: GPL-3.0-or-later
// The plan a meter image holds: each kind of file read back into channels,
// the channels turned back into the very records, and the records, counts
// and files that are refused with their facts.
#include <gtest/gtest.h>

#include "device_image_samples.h"
#include "meter/channel_record.h"
#include "meter/device_image_plan.h"
#include "meter/plan_grid_channels.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::meter;
using namespace toolbox::testing;

namespace {

// The record fault a DeviceImageNotARecord problem tells.
RecordByteFault recordFaultOf(const Problem& problem)
{
    // The problem carries the fault in its general fields. Row is the slot counted from 1, column
    // is the byte within the 32-byte record, count is that byte's value, and code is the
    // RecordByteRule it breaks.
    return {problem.row, problem.column, static_cast<std::uint8_t>(problem.count),
            static_cast<RecordByteRule>(problem.code)};
}

// The four channels of meterRecords(), written out by hand.
const std::vector<PlanChannel> MeterRecordChannels = {
    {"19.2", 'E', "SAT A1", 11494, 'H', false, 27500, 9750},
    {"13.0", 'E', "HOT BIRD 13C", 11723, 'V', true, 29900, 10600},
    {"30.0", 'W', "Hispasat 1C", 12000, 'H', false, 27500, 10750},
    {"3276.7", 'W', "Hot-Bird 13.0/b 9xyz", 65535, 'V', true, 65535, 65535},
};

MeterImagePlan readWritten(const TempDir& dir, const char* name, const Bytes& bytes)
{
    // The directory is shared across calls, so each call overwrites any earlier file of the same
    // name before reading it.
    writeFile(dir / name, bytes);
    return readMeterImagePlan(dir / name);
}

}  // namespace

TEST(MeterImagePlan, EachKindOfFileGivesItsChannels)
{
    // Three containers of the same four records; each must read back to the same channels.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"Tv3ovl.dll", meterFactoryFileHolding(meterRecords(), 4)},
        {"testtxt.bin", meterSentImageHolding(meterRecords(), 4)},
        {"temp.dat", meterSavedImageHolding(meterRecords(), 4)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const MeterImagePlan plan = readWritten(dir, c.name, c.file);
        EXPECT_FALSE(plan.problem) << c.name;
        EXPECT_EQ(plan.channels, MeterRecordChannels) << c.name;
    }
}

TEST(MeterImagePlan, ChannelsTurnBackIntoTheRecordsTheImageHolds)
{
    TempDir dir;
    const MeterImagePlan plan = readWritten(dir, "temp.dat", meterSavedImageHolding(meterRecords(), 4));
    // Round trip: the channels fill a grid, and each row is converted and encoded again. The
    // concatenated records must equal the bytes the image held, so reading keeps everything the
    // encoder needs.
    const PlanGrid grid = planGridOf(plan.channels);
    Bytes records;
    for (int row = 1; row <= 4; ++row) {
        const Result<StoredChannel> channel = channelOfRow(grid, row);
        ASSERT_TRUE(channel.ok()) << row;
        const ChannelRecord record = encodeChannelRecord(*channel);
        records.insert(records.end(), record.begin(), record.end());
    }
    EXPECT_EQ(records, meterRecords());
}

TEST(MeterImagePlan, CountsOnlyTheSlotsTheCountFieldNames)
{
    TempDir dir;
    // Slot 2 holds bytes that are no record, but the count ends the plan before it.
    Bytes records = SampleRecords;
    // From offset 32 on, that is slot 2 onward, every byte is 0x5A. At byte 23 such a byte breaks
    // Always0xFF, as the next test shows.
    std::fill(records.begin() + 32, records.end(), 0x5A);
    EXPECT_EQ(readWritten(dir, "temp.dat", meterSavedImageHolding(records, 1)).channels,
              std::vector<PlanChannel>{MeterRecordChannels[0]});
    // A count of 0 with no records gives no channels.
    EXPECT_TRUE(readWritten(dir, "temp.dat", meterSavedImageHolding({}, 0)).channels.empty());
}

TEST(MeterImagePlan, ASlotThatHoldsNoChannelRecordIsRefusedWithItsByte)
{
    const struct {
        int slot;  // from 1
        int byte;
        std::uint8_t value;
        RecordByteRule expected;
    } cases[] = {
        {1, 23, 0x5A, RecordByteRule::Always0xFF},
        {2, 2, 'N', RecordByteRule::EastOrWest},
        {3, 27, 'L', RecordByteRule::HorizontalOrVertical},
        {1, 24, 0x01, RecordByteRule::ToneOffOrOn},
        {2, 7, '*', RecordByteRule::NameCharacter},
        {3, 22, 0x00, RecordByteRule::NameCharacter},
        {4, 1, 0x80, RecordByteRule::PositionHighByte},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Bytes records = meterRecords();
        // A slot counted from 1 starts at (slot - 1) × 32, so slot 3 byte 27 is image byte 2 × 32
        // + 27 = 91.
        records[static_cast<std::size_t>((c.slot - 1) * 32 + c.byte)] = c.value;
        const MeterImagePlan plan = readWritten(dir, "Tv3ovl.dll", meterFactoryFileHolding(records, 4));
        ASSERT_TRUE(plan.problem) << c.slot << " " << c.byte;
        EXPECT_EQ(plan.problem->kind, ProblemKind::DeviceImageNotARecord);
        EXPECT_EQ(plan.problem->file, dir / "Tv3ovl.dll");
        // Byte 22 is the name's last byte, and 0x00 there is not a name character. Byte 1 is the
        // longitude's high byte, which 0x80 pushes past the 0x7FFF of 3276.7.
        EXPECT_EQ(recordFaultOf(*plan.problem), (RecordByteFault{c.slot, c.byte, c.value, c.expected}));
        // A refused slot leaves no channels at all, not even those of the slots read before it.
        EXPECT_TRUE(plan.channels.empty());
    }
}

TEST(MeterImagePlan, AnEmptySlotWithinTheCountIsNoChannel)
{
    TempDir dir;
    // The count of 4 reaches a slot SampleRecords leaves empty. Bytes 0 and 1 pass, so the zero at
    // byte 2 is the fault reported.
    const MeterImagePlan plan = readWritten(dir, "testtxt.bin", meterSentImageHolding(SampleRecords, 4));
    ASSERT_TRUE(plan.problem);
    EXPECT_EQ(recordFaultOf(*plan.problem), (RecordByteFault{4, 2, 0x00, RecordByteRule::EastOrWest}));
}

TEST(MeterImagePlan, ACountAboveTheTablesSlotsIsRefused)
{
    TempDir dir;
    const MeterImagePlan plan = readWritten(dir, "temp.dat", meterSavedImageHolding(meterRecords(), 230));
    ASSERT_TRUE(plan.problem);
    EXPECT_EQ(plan.problem->kind, ProblemKind::DeviceImageTooManyChannels);
    // One more than the 229 slots; the refusal carries both the count read and the limit.
    EXPECT_EQ(plan.problem->count, 230);
    EXPECT_EQ(plan.problem->limit, 229);

    // 229 slots of one record each: the whole table.
    Bytes full;
    // 229 copies of the largest record fill every slot and still read back.
    for (int s = 0; s < 229; ++s)
        full = full + LargestMeterRecord;
    EXPECT_EQ(readWritten(dir, "temp.dat", meterSavedImageHolding(full, 229)).channels.size(), 229u);
}

TEST(MeterImagePlan, AFinderImageIsTheOtherToolsAndOtherSizesAreNoImage)
{
    TempDir dir;
    // 64000 zero bytes under this name read as the finder image. It is refused as another tool's,
    // with the kind in code.
    const MeterImagePlan finder = readWritten(dir, "qkovl.dat", Bytes(64000, 0));
    ASSERT_TRUE(finder.problem);
    EXPECT_EQ(finder.problem->kind, ProblemKind::DeviceImageOfOtherTool);
    EXPECT_EQ(finder.problem->code, static_cast<int>(DeviceImageKind::FinderImage));

    Bytes cut = meterFactoryFileHolding(meterRecords(), 4);
    // One byte short of the factory file's 64128 bytes matches no known image size; count carries
    // the size read.
    cut.resize(64127);
    const MeterImagePlan truncated = readWritten(dir, "Tv3ovl.dll", cut);
    ASSERT_TRUE(truncated.problem);
    EXPECT_EQ(truncated.problem->kind, ProblemKind::DeviceImageUnknownSize);
    EXPECT_EQ(truncated.problem->count, 64127);
}
