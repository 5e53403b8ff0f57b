// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's plan workbook written from plan channels (.xlsx), read back by
// the finder's own import into the channels worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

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

ChannelName nameOf(std::string_view text)
{
    ChannelName name;
    name.fill(' ');
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

}  // namespace

TEST(PlanWorkbookWriter, WorkbookReadsBackIntoTheChannelsWorkedByHand)
{
    TempDir dir;
    ASSERT_EQ(messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels)), std::nullopt);
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(dir / "Plan.xlsx", plan)), std::nullopt);
    // Position (tenths), W/E, name padded to 20, frequency, H/V, symbol rate
    // and LO; no 22K. The name's "é" is dropped by the name rule, as from any
    // workbook.
    const std::vector<StoredChannel> expected = {
        {130, 'E', nameOf("Testsat 10719V"), 10719, 'V', false, 27500, 9750},
        {50, 'W', nameOf("Sky Mxico 11778H"), 11778, 'H', false, 27500, 10600},
    };
    EXPECT_EQ(plan.channels, expected);
}

TEST(PlanWorkbookWriter, ImportedPlanGivesBackItsChannelsWithoutTone)
{
    TempDir dir;
    ASSERT_EQ(messageOf(writePlanWorkbook(dir / "Plan.xlsx", TwoChannels)), std::nullopt);
    FinderPlan plan;
    ASSERT_EQ(messageOf(importPlanWorkbookInProcess(dir / "Plan.xlsx", plan)), std::nullopt);
    const std::vector<PlanChannel> expected = {
        {"13.0", 'E', "Testsat 10719V", 10719, 'V', false, 27500, 9750},
        {"5.0", 'W', "Sky Mxico 11778H", 11778, 'H', false, 27500, 10600},
    };
    EXPECT_EQ(planChannelsOf(plan), expected);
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
