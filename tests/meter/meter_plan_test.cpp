// SPDX-License-Identifier: GPL-3.0-or-later
// The meter plan as a whole: building the plan image from the factory file and
// the grid, "Save bin", "Save as" and "Load File".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "meter/meter_plan.h"
#include "meter/plan_image.h"
#include "problem_text.h"
#include "temp_dir.h"
#include "byte_text.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

void writeText(const std::filesystem::path& path, const std::string& s)
{
    writeFile(path, text(s));
}

// Channel r of the test plans: 19.2 E "SAT A1", frequency 10000 + r, H, OFF,
// 27500, 9750.
void typeChannel(PlanGrid& grid, int r)
{
    // Frequency 10000 + r gives each row its own bytes: row 1 is 10001 = 0x2711, stored as 11 27.
    const std::string cells[] = {std::to_string(r), "19.2", "E", "SAT A1", std::to_string(10000 + r),
                                 "H",               "OFF",  "27500", "9750"};
    for (int c = 0; c < 9; ++c)
        grid.setCell(r, c, cells[c]);
}

// The record of channel r, frequency bytes given by hand.
Bytes channelRecord(std::uint8_t frequencyLow, std::uint8_t frequencyHigh)
{
    // The same layout as the example record of the channel-record test; only the frequency bytes
    // at 25..26 vary.
    return Bytes{0xC0, 0x00, 0x45} + text("SAT A1              ") +
           Bytes{0xFF, 0x00, frequencyLow, frequencyHigh, 0x48, 0x6C, 0x6B, 0x16, 0x26};
}

// A factory file whose stored bytes are all 00 (image bytes FF) except a few
// that show the transform and where factory data must survive.
struct PlanFixture {
    TempDir dir;
    FactoryImageFile factory{dir / "Tv3ovl.dll"};
    MeterPlan plan;
    std::unique_ptr<Image> image = std::make_unique<Image>();

    PlanFixture()
    {
        // 128 header bytes, then ImageSize stored bytes. Stored 0x00 becomes image 0xFF and 0x12
        // becomes 0xDE, while 0xA5 and 0x0F stay as they are.
        Bytes file(128 + ImageSize, 0x00);
        file[128 + 0] = 0xA5;
        file[128 + 1] = 0x00;
        file[128 + 2] = 0x0F;
        file[128 + 3] = 0x12;
        file[128 + 1163] = 0x12;   // just before the channel table
        file[128 + 8492] = 0x12;   // just after it
        file[128 + 63999] = 0xA5;
        writeFile(dir / "Tv3ovl.dll", file);
        // The grid starts numbered and with its header line in row 0.
        plan.grid.numberRows();
        plan.grid.writeHeaders();
    }

    // The image every build starts from: the transformed factory bytes.
    static std::unique_ptr<Image> factoryImage()
    {
        auto image = std::make_unique<Image>();
        // Written by hand to mirror the fixture's file through the transform, so a build must
        // start from these bytes.
        image->fill(0xFF);
        (*image)[0] = 0xA5;
        (*image)[1] = 0xFF;
        (*image)[2] = 0x0F;
        (*image)[3] = 0xDE;
        (*image)[1163] = 0xDE;
        (*image)[8492] = 0xDE;
        (*image)[63999] = 0xA5;
        return image;
    }

    void typeChannels(int count)
    {
        // Grows the grid until row `count` exists but never shrinks it, so surplus rows stay
        // empty.
        while (plan.grid.rowCount() <= count)
            plan.grid.appendRow();
        for (int r = 1; r <= count; ++r)
            typeChannel(plan.grid, r);
    }

    Bytes slot(int s) const
    {
        // Slot s starts at 1164 + 32 × s; the 229 slots end at 1164 + 229 × 32 = 8492.
        const auto at = image->begin() + 1164 + 32 * s;
        return Bytes(at, at + 32);
    }
    // The count field: two bytes at 57342, high byte first.
    Bytes countField() const { return Bytes{(*image)[57342], (*image)[57343]}; }
};

}  // namespace

TEST(BuildImage, ThreeChannels)
{
    PlanFixture f;
    // 0x77 everywhere shows that a build starts from the factory bytes, not from what the image
    // held.
    f.image->fill(0x77);
    f.typeChannels(3);
    ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt);

    auto expected = PlanFixture::factoryImage();
    const Bytes records = channelRecord(0x11, 0x27) + channelRecord(0x12, 0x27) + channelRecord(0x13, 0x27);
    std::copy(records.begin(), records.end(), expected->begin() + 1164);
    // Slots after the third, from 1164 + 3 × 32 = 1260 up to 8492, are zeroed rather than left at
    // the factory's FF.
    std::fill(expected->begin() + 1260, expected->begin() + 8492, 0x00);
    (*expected)[57342] = 0x00;
    (*expected)[57343] = 0x03;
    EXPECT_TRUE(*f.image == *expected);
    EXPECT_EQ(f.countField(), (Bytes{0x00, 0x03}));
    EXPECT_EQ(f.slot(3), Bytes(32, 0));
    ASSERT_EQ(f.plan.builtChannels.size(), 3u);
    EXPECT_EQ(f.plan.grid.rowCount(), 40) << "no row is left behind";
    // builtChannels holds the converted channels in row order; encoding the second gives row 2's
    // record.
    const ChannelRecord second = encodeChannelRecord(f.plan.builtChannels[1]);
    EXPECT_EQ(Bytes(second.begin(), second.end()), channelRecord(0x12, 0x27));
}

TEST(BuildImage, SlotsAndCountField)
{
    struct Case {
        int channels;
        Bytes count;
        Bytes lastRecord;  // slot channels - 1
    };
    // 200 = 0xC8 and row 200's frequency 10200 = 0x27D8; 229 = 0xE5 and 10229 = 0x27F5.
    const Case cases[] = {
        {200, {0x00, 0xC8}, channelRecord(0xD8, 0x27)},  // 10200
        {229, {0x00, 0xE5}, channelRecord(0xF5, 0x27)},  // 10229
    };
    for (const Case& c : cases) {
        PlanFixture f;
        f.typeChannels(c.channels);
        ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt) << c.channels;
        EXPECT_EQ(f.countField(), c.count);
        EXPECT_EQ(f.slot(0), channelRecord(0x11, 0x27));
        EXPECT_EQ(f.slot(c.channels - 1), c.lastRecord);
        // Every slot past the last channel is zero.
        for (int s = c.channels; s < 229; ++s)
            ASSERT_EQ(f.slot(s), Bytes(32, 0)) << s;
        EXPECT_EQ((*f.image)[1163], 0xDE) << "factory data before the table";
        EXPECT_EQ((*f.image)[8492], 0xDE) << "factory data after the table";
        EXPECT_EQ(f.plan.builtChannels.size(), static_cast<std::size_t>(c.channels));
    }
}

TEST(BuildImage, RefusesAndLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(PlanFixture&)> arrange;
        std::string message;
    };
    const Case cases[] = {
        {"230 channels", [](PlanFixture& f) { f.typeChannels(230); },
         "The plan has 230 channels; the meter holds 229"},
        {"no channels", [](PlanFixture&) {}, "The plan has no channels"},
        {"bad cell", [](PlanFixture& f) { f.typeChannels(5); f.plan.grid.setCell(3, 2, ""); },
         "Row 3: W/E is empty"},
        {"out of range", [](PlanFixture& f) { f.typeChannels(5); f.plan.grid.setCell(5, 1, "-1"); },
         "Row 5: Longitude -1 is out of range 0..3276.7"},
        {"narrow grid",
         [](PlanFixture& f) {
             f.typeChannels(2);
             f.plan.grid.setColumnCount(6);
         },
         "The plan has 6 columns; a channel needs 9"},
        {"factory file missing",
         [](PlanFixture& f) {
             f.typeChannels(2);
             std::filesystem::remove(f.dir / "Tv3ovl.dll");
         },
         "Tv3ovl.dll missing"},
        {"factory file short",
         [](PlanFixture& f) {
             f.typeChannels(2);
             std::filesystem::resize_file(f.dir / "Tv3ovl.dll", 64127);
         },
         "Tv3ovl.dll too short (64127 of 64128 bytes)"},
    };
    for (const Case& c : cases) {
        PlanFixture f;
        // An earlier build of two channels.
        f.typeChannels(2);
        // This earlier build sets builtChannels to two channels. The image is then filled with
        // 0x77, so any write by the refused build would show.
        ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt);
        f.image->fill(0x77);
        const std::vector<StoredChannel> builtBefore = f.plan.builtChannels;
        // The grid is emptied before each arrange, so "no channels" needs no set-up of its own.
        f.plan.grid = PlanGrid();
        c.arrange(f);
        const int rowsBefore = f.plan.grid.rowCount();

        EXPECT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), c.message) << c.name;
        // A minimum and maximum of 0x77 together mean every byte is still 0x77.
        EXPECT_EQ(*std::min_element(f.image->begin(), f.image->end()), 0x77) << c.name;
        EXPECT_EQ(*std::max_element(f.image->begin(), f.image->end()), 0x77) << c.name;
        EXPECT_EQ(f.plan.builtChannels, builtBefore) << c.name;
        EXPECT_EQ(f.plan.builtChannels.size(), 2u) << c.name;
        EXPECT_EQ(f.plan.grid.rowCount(), rowsBefore) << c.name;
    }
}

TEST(BuildImage, CountFollowsTheConvertedRows)
{
    PlanFixture f;
    f.typeChannels(5);
    ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt);
    ASSERT_EQ(f.countField(), (Bytes{0x00, 0x05}));

    // A file with an empty line between channels is refused; empty lines
    // after the last channel are not channels.
    const std::string header = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n";
    const std::string twoChannels = "1,19.2,E,SAT A1,10001,H,OFF,27500,9750\r\n"
                                    "2,19.2,E,SAT A1,10002,H,OFF,27500,9750\r\n";
    writeText(f.dir / "plan.txt", header + twoChannels + "\r\n4,19.2,E,SAT A1,10004,H,OFF,27500,9750\r\n");
    ASSERT_EQ(messageOf(f.plan.loadTextFile(f.dir / "plan.txt")), std::nullopt);
    const Image before = *f.image;
    EXPECT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), "Row 3 is empty, but rows after it hold channels");
    // The refused build leaves the image exactly as the five-channel build left it.
    EXPECT_EQ(*f.image, before);

    // A trailing line of commas and a space counts as empty, so it ends the channels instead of
    // splitting them.
    writeText(f.dir / "plan.txt", header + twoChannels + "\r\n,,,,,,,, \r\n");
    ASSERT_EQ(messageOf(f.plan.loadTextFile(f.dir / "plan.txt")), std::nullopt);
    ASSERT_EQ(f.plan.channelCount, 2) << "empty rows after the last channel are not counted";
    ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt);
    EXPECT_EQ(f.countField(), (Bytes{0x00, 0x02}));
    EXPECT_EQ(f.slot(1), channelRecord(0x12, 0x27));
    EXPECT_EQ(f.slot(2), Bytes(32, 0)) << "no stale record of the earlier plan";
    EXPECT_EQ(f.plan.builtChannels.size(), 2u);

    // A build leaves the grid as it was; the next one finds the same channels.
    const PlanGrid gridBefore = f.plan.grid;
    ASSERT_EQ(messageOf(f.plan.buildImage(f.factory, *f.image)), std::nullopt);
    // A build reads the grid without changing it, so building twice gives the same count.
    EXPECT_TRUE(f.plan.grid == gridBefore);
    EXPECT_EQ(f.countField(), (Bytes{0x00, 0x02}));
}

TEST(LoadTextFile, ReplacesTheGridOnlyWhenTheFileIsRead)
{
    PlanFixture f;
    // A two-column file whose last line has no line end.
    writeText(f.dir / "plan.txt", "NO.,Longitude\r\n1,19.2\r\n2,13");
    ASSERT_EQ(messageOf(f.plan.loadTextFile(f.dir / "plan.txt")), std::nullopt);
    EXPECT_EQ(f.plan.channelCount, 2);
    // 3 rows: the header line is row 0 and the two channels are rows 1 and 2.
    EXPECT_EQ(f.plan.grid.rowCount(), 3);
    EXPECT_EQ(f.plan.grid.cell(2, 1), "13");
    EXPECT_EQ(f.plan.grid.columnCount(), 9) << "a narrow file still gives the nine plan columns";

    const PlanGrid before = f.plan.grid;
    writeText(f.dir / "empty.txt", "");
    // An empty file is refused, and the grid and channel count of the earlier load stay.
    EXPECT_EQ(messageOf(f.plan.loadTextFile(f.dir / "empty.txt")), "empty.txt is empty");
    EXPECT_EQ(f.plan.grid, before);
    EXPECT_EQ(f.plan.channelCount, 2);
}

TEST(SaveImageFile, WritesTheFirst60000BytesInPlace)
{
    TempDir dir;
    // std::make_unique value-initializes the Image, so every byte starts at 0.
    auto image = std::make_unique<Image>();
    ASSERT_EQ(messageOf(saveImageFile(*image, dir.path())), std::nullopt);
    EXPECT_EQ(readFile(dir / "temp.dat"), Bytes(60000, 0x00)) << "before any build: all zero";

    writeFile(dir / "temp.dat", Bytes(70000, 0xEE));
    for (int o = 0; o < ImageSize; ++o)
        (*image)[o] = static_cast<std::uint8_t>(o % 251);
    ASSERT_EQ(messageOf(saveImageFile(*image, dir.path())), std::nullopt);
    const Bytes file = readFile(dir / "temp.dat");
    ASSERT_EQ(file.size(), 70000u) << "not shortened";
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[59999], 59999 % 251);
    // Byte 60000 is the first one not written, so the old 0xEE stays.
    EXPECT_EQ(file[60000], 0xEE);
    EXPECT_TRUE(std::equal(image->begin(), image->begin() + 60000, file.begin()));

    // A folder that does not exist makes the save fail.
    EXPECT_TRUE(!saveImageFile(*image, dir / "missing").ok());
}

TEST(SaveCSource, WritesTheConvertedChannelsAsCSource)
{
    PlanFixture f;
    f.typeChannels(2);
    // Row 2: longitude 130.5 gives 1305 tenths, and the name "Hot Bird (13E)" loses its
    // parentheses.
    f.plan.grid.setCell(2, 1, "130.5");
    f.plan.grid.setCell(2, 2, "W");
    f.plan.grid.setCell(2, 3, "Hot Bird (13E)");
    f.plan.grid.setCell(2, 5, "V");
    f.plan.grid.setCell(2, 7, "45000");
    f.plan.grid.setCell(2, 8, "10600");
    TempDir out;
    // A longer file already there. The exact comparison below shows PagePlan.C is replaced whole,
    // unlike temp.dat and testtxt.bin.
    writeText(out / "PagePlan.C", std::string(500, 'x'));
    ASSERT_EQ(messageOf(f.plan.saveCSource(f.factory, *f.image, out.path())), std::nullopt);
    const Bytes file = readFile(out / "PagePlan.C");
    // One line per built channel: longitude in tenths, W/E, the 20-character padded name, 0xff
    // twice, frequency, H/V, then the numbers from the SR and LO cells.
    EXPECT_EQ(std::string(file.begin(), file.end()),
              "192,    'E',\"SAT A1              \",  0xff, 0xff, 10001, 'H',27500,  9750, \r\n"
              "1305,   'W',\"Hot Bird 13E        \",  0xff, 0xff, 10002, 'V',12232, 10600, \r\n");
    EXPECT_EQ(f.countField(), (Bytes{0x00, 0x02})) << "the image is built again";

    f.plan.grid.setCell(1, 5, "");
    // An empty H/V on row 1 refuses the build, so the C source is not written.
    EXPECT_EQ(messageOf(f.plan.saveCSource(f.factory, *f.image, out.path())), "Row 1: H/V is empty");
    EXPECT_EQ(readFile(out / "PagePlan.C"), file) << "a refused build writes nothing";
}
