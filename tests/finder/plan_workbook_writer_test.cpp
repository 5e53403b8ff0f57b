// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan workbook written from plan channels (.xlsx), read back by
// the finder's own import into the records worked out by hand.
#include <gtest/gtest.h>

#include <memory>

#include "problem_text.h"
#include "finder/plan_channels.h"
#include "finder/plan_workbook_writer.h"
#include "finder/workbook/workbook_import.h"
#include "file_size_limit.h"
#include "temp_dir.h"
#include "two_channels.h"

using namespace toolbox;
using namespace toolbox::finder;
using namespace toolbox::testing;

namespace {

PlanEntry entry(std::initializer_list<std::uint8_t> fields)
{
    PlanEntry bytes{};
    std::copy(fields.begin(), fields.end(), bytes.begin() + 1);
    return bytes;
}

}  // namespace

TEST(PlanWorkbookWriter, WorkbookReadsBackIntoTheRecordsWorkedByHand)
{
    TempDir dir;
    ASSERT_EQ(messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels)), std::nullopt);
    auto plan = std::make_unique<FinderPlan>();
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(dir / "Plan.xlsx", *plan)), std::nullopt);
    ASSERT_EQ(plan->entryCount, 2);
    // Position (tenths), W/E, name padded to 20, frequency 0 0 high low, H/V,
    // symbol rate and LO, high bytes first; no 22K. The name's "é" is dropped
    // by the name rule, as from any workbook.
    EXPECT_EQ(plan->table[0], entry({0x00, 0x82, 'E', 'T', 'e', 's', 't', 's', 'a', 't', ' ', '1', '0', '7', '1',
                                    '9', 'V', ' ', ' ', ' ', ' ', ' ', ' ', 0x00, 0x00, 0x29, 0xDF, 'V', 0x6B,
                                    0x6C, 0x26, 0x16}));
    EXPECT_EQ(plan->table[1], entry({0x00, 0x32, 'W', 'S', 'k', 'y', ' ', 'M', 'x', 'i', 'c', 'o', ' ', '1', '1',
                                    '7', '7', '8', 'H', ' ', ' ', ' ', ' ', 0x00, 0x00, 0x2E, 0x02, 'H', 0x6B,
                                    0x6C, 0x29, 0x68}));
}

TEST(PlanWorkbookWriter, ImportedPlanGivesBackItsChannelsWithoutTone)
{
    TempDir dir;
    ASSERT_EQ(messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels)), std::nullopt);
    auto plan = std::make_unique<FinderPlan>();
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(dir / "Plan.xlsx", *plan)), std::nullopt);
    const std::vector<PlanChannel> expected = {
        {"13.0", 'E', "Testsat 10719V", 10719, 'V', false, 27500, 9750},
        {"5.0", 'W', "Sky Mxico 11778H", 11778, 'H', false, 27500, 10600},
    };
    EXPECT_EQ(planChannelsOf(*plan), expected);
}

TEST(PlanWorkbookWriter, UnwritablePlaceIsAMessage)
{
    TempDir dir;
    const auto problem = messageOf(writePlanWorkbook(dir / "missing" / "Plan.xlsx", TwoChannels));
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("Plan.xlsx"), std::string::npos) << *problem;
}

// A full disk while the zip is written: the earlier workbook is kept byte
// for byte, and nothing is left beside it.
TEST(PlanWorkbookWriter, AFailedWriteKeepsTheEarlierWorkbook)
{
    TempDir dir;
    ASSERT_EQ(messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels)), std::nullopt);
    const std::vector<std::uint8_t> earlier = readFile(dir / "Plan.xlsx");
    std::optional<std::string> problem;
    {
        FileSizeLimit full(1024);
        problem = messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels));
    }
    EXPECT_EQ(problem, "cannot write " + (dir / "Plan.xlsx").string() +
                           ": File too large; the earlier Plan.xlsx is kept");
    EXPECT_EQ(readFile(dir / "Plan.xlsx"), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
