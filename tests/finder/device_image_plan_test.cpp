// SPDX-License-Identifier: GPL-3.0-or-later
// The plan a finder image holds: qkovl.dat's plan area and Plan.bin read back
// into the finder's plan up to the first empty record, saved again as the
// very records, and the records and files that are refused with their facts.
#include <gtest/gtest.h>

#include "device_image_samples.h"
#include "finder/device_image_plan.h"
#include "finder/plan_channels.h"
#include "finder/plan_records.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::finder;
using namespace toolbox::testing;

namespace {

// The record fault a DeviceImageNotARecord problem tells.
RecordByteFault recordFaultOf(const Problem& problem)
{
    return {problem.row, problem.column, static_cast<std::uint8_t>(problem.count),
            static_cast<RecordByteRule>(problem.code)};
}

// The channels of finderRecords(), written out by hand.
const std::vector<PlanChannel> FinderRecordChannels = {
    {"19.2", 'E', "TEST", 11778, 'V', false, 27500, 9750},
    {"3276.7", 'W', "Hot-Bird 13.0/b 9xyz", 32767, 'H', false, 65535, 65535},
};

FinderImagePlan readWritten(const TempDir& dir, const char* name, const Bytes& bytes)
{
    writeFile(dir / name, bytes);
    return readFinderImagePlan(dir / name);
}

// Records in Plan.bin: the given ones, then an empty one, then one no plan reaches.
Bytes recordFileHolding(const Bytes& records)
{
    return records + Bytes(32, 0) + TestFinderRecord;
}

}  // namespace

TEST(FinderImagePlan, BothKindsGiveTheRecordsUpToTheFirstEmptyOneAndSaveBackAsThem)
{
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"qkovl.dat", finderImageHolding(finderRecords())},
        {"Plan.bin", recordFileHolding(finderRecords())},
        {"Plan.bin", finderRecords()},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const FinderImagePlan image = readWritten(dir, c.name, c.file);
        ASSERT_FALSE(image.problem) << c.name;
        EXPECT_EQ(planChannelsOf(image.plan), FinderRecordChannels) << c.name;
        ASSERT_TRUE(savePlanRecords(image.plan, dir / "again.bin").ok());
        EXPECT_EQ(readFile(dir / "again.bin"), finderRecords()) << c.name;
    }
}

TEST(FinderImagePlan, AFullPlanAreaGivesTheFindersWholePlan)
{
    Bytes records;
    for (int i = 0; i < 226; ++i)
        records = records + TestFinderRecord;
    TempDir dir;
    const FinderImagePlan image = readWritten(dir, "qkovl.dat", finderImageHolding(records));
    ASSERT_FALSE(image.problem);
    EXPECT_EQ(image.plan.channels.size(), 226u);

    // One more in Plan.bin is more than the finder holds.
    const FinderImagePlan longer = readWritten(dir, "Plan.bin", records + TestFinderRecord);
    ASSERT_TRUE(longer.problem);
    EXPECT_EQ(longer.problem->kind, ProblemKind::DeviceImageTooManyChannels);
    EXPECT_EQ(longer.problem->count, 227);
    EXPECT_EQ(longer.problem->limit, 226);
    EXPECT_EQ(longer.plan.channels.size(), 0u);
}

TEST(FinderImagePlan, ARecordThatIsNoChannelIsRefusedWithItsByte)
{
    const struct {
        int slot;
        int byte;
        std::uint8_t value;
        RecordByteRule expected;
    } cases[] = {
        {1, 23, 0x01, RecordByteRule::Always0x00},
        {2, 24, 0xFF, RecordByteRule::Always0x00},
        {2, 26, 0x80, RecordByteRule::FrequencyHighByte},
        {1, 2, 'e', RecordByteRule::EastOrWest},
        {2, 27, 'v', RecordByteRule::HorizontalOrVertical},
        {1, 3, 0xE9, RecordByteRule::NameCharacter},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Bytes records = finderRecords();
        records[static_cast<std::size_t>((c.slot - 1) * 32 + c.byte)] = c.value;
        const FinderImagePlan image = readWritten(dir, "Plan.bin", records);
        ASSERT_TRUE(image.problem) << c.slot << " " << c.byte;
        EXPECT_EQ(image.problem->kind, ProblemKind::DeviceImageNotARecord);
        EXPECT_EQ(recordFaultOf(*image.problem), (RecordByteFault{c.slot, c.byte, c.value, c.expected}));
        EXPECT_EQ(image.plan.channels.size(), 0u);
    }
}

TEST(FinderImagePlan, AMeterImageIsTheOtherTools)
{
    TempDir dir;
    const FinderImagePlan image = readWritten(dir, "Tv3ovl.dll", meterFactoryFileHolding(meterRecords(), 4));
    ASSERT_TRUE(image.problem);
    EXPECT_EQ(image.problem->kind, ProblemKind::DeviceImageOfOtherTool);
    EXPECT_EQ(image.problem->code, static_cast<int>(DeviceImageKind::MeterFactory));
}
