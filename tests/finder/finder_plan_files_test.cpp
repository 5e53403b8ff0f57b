// SPDX-License-Identifier: GPL-3.0-or-later
// The files the finder writes from its plan: the records "Plan.bin", the plan
// area of the device image "qkovl.dat", and the text and C listings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "finder/finder_c_listing.h"
#include "finder/finder_plan.h"
#include "finder/plan_records.h"
#include "finder/plan_text_listing.h"
#include "file_size_limit.h"
#include "problem_text.h"
#include "temp_dir.h"

using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A channel as the import leaves it, its name padded with blanks.
StoredChannel entry(unsigned longitude, char hemisphere, const char* name, unsigned frequency, char polarisation,
                    unsigned symbolRate, unsigned lo)
{
    // The name is filled with blanks first and the text is then copied over its start, so "TEST"
    // becomes "TEST" followed by 16 blanks. The longitude is given in the stored unit, so 192 is
    // what the import makes of 19.2.
    StoredChannel channel;
    channel.position = longitude;
    channel.hemisphere = static_cast<std::uint8_t>(hemisphere);
    channel.name.fill(' ');
    std::memcpy(channel.name.data(), name, std::strlen(name));
    channel.frequency = frequency;
    channel.polarisation = static_cast<std::uint8_t>(polarisation);
    channel.symbolRate = symbolRate;
    channel.lo = lo;
    return channel;
}

StoredChannel exampleEntry()
{
    return entry(192, 'E', "TEST", 11778, 'V', 27500, 9750);
}

// 192 low first, 'E', "TEST" + 16 blanks, 0, 0, 11778 low first, 'V', 27500, 9750.
const Bytes ExampleRecord = {0xC0, 0x00, 0x45, 0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20,
                             0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                             0x20, 0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26};

FinderPlan planOf(std::initializer_list<StoredChannel> channels)
{
    return FinderPlan{channels};
}

// Each byte is (i * 7 + seed) % 251 + 1, so seed 3 gives 4, 11, 18, and so on. No byte is 0, so
// any zero found after a patch was written by that patch, and different seeds keep the test files
// apart.
Bytes pattern(std::size_t size, int seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251 + 1);  // never 0
    return bytes;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(SavePlanRecords, ExampleEntryGivesThisRecord)
{
    TempDir dir;
    FinderPlan plan = planOf({exampleEntry()});
    // An empty message means the save succeeded; the file must then hold exactly one 32-byte
    // record.
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    EXPECT_EQ(readFile(dir / "Plan.bin"), ExampleRecord);
}

TEST(SavePlanRecords, SavingTwiceGivesTheSameFileAndTable)
{
    TempDir dir;
    FinderPlan plan = planOf({exampleEntry(), entry(1800, 'W', "B", 40, 'H', 45000, 10600)});
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    const Bytes first = readFile(dir / "Plan.bin");
    const auto channels = plan.channels;
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    EXPECT_EQ(readFile(dir / "Plan.bin"), first);
    EXPECT_EQ(plan.channels, channels) << "saving never changes the plan";
    // Two channels give two 32-byte records, 64 bytes in all.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(slice(first, 0, 32), ExampleRecord);
    // The second record starts at byte 32: longitude 1800 = 0x0708, low byte first, then the
    // hemisphere.
    EXPECT_EQ(slice(first, 32, 3), (Bytes{0x08, 0x07, 'W'}));
    // Bytes 55..63 are the second record's offsets 23..31: the two zeros, frequency 40 = 0x0028,
    // 'H', symbol rate 45000 = 0xAFC8 and LO 10600 = 0x2968, each low byte first.
    EXPECT_EQ(slice(first, 55, 9), (Bytes{0x00, 0x00, 0x28, 0x00, 'H', 0xC8, 0xAF, 0x68, 0x29}));
}

TEST(SavePlanRecords, FrequencyAbove32767WritesAndChangesNothing)
{
    TempDir dir;
    // 320 bytes are ten records of an earlier save, and they must survive a refused save
    // unchanged.
    const Bytes earlier = pattern(320, 1);
    writeFile(dir / "Plan.bin", earlier);
    FinderPlan plan = planOf({exampleEntry(), exampleEntry(), exampleEntry(), entry(0, 'E', "", 40000, 'H', 0, 0)});
    const auto channels = plan.channels;
    // The fourth channel, index 3, is reported as row 5 because rows count from 2 as in the
    // workbook. 40000 fits the import's 0..65535 but not the 32767 the record takes.
    EXPECT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")),
              "Row 5: frequency 40000 cannot be stored; the finder takes at most 32767");
    EXPECT_EQ(readFile(dir / "Plan.bin"), earlier);
    EXPECT_EQ(plan.channels, channels);

    // 32767, the largest value the message allows, is saved without a problem.
    plan.channels[3] = entry(0, 'E', "", 32767, 'H', 0, 0);
    EXPECT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
}

TEST(SavePlanRecords, EmptyPlanLeavesAnEmptyFile)
{
    TempDir dir;
    // A default plan has no channels; the save still creates the file, or cuts it, to 0 bytes
    // rather than leaving the earlier 100 bytes.
    FinderPlan plan;
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(dir / "Plan.bin"));
    EXPECT_EQ(readFile(dir / "Plan.bin"), Bytes{});

    writeFile(dir / "Plan.bin", pattern(100, 2));
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    EXPECT_EQ(readFile(dir / "Plan.bin"), Bytes{});
}

TEST(SavePlanRecords, ReportsAFileItCannotWrite)
{
    TempDir dir;
    FinderPlan plan = planOf({exampleEntry()});
    // The folder is never created, so the file cannot be opened. Only the start of the message is
    // fixed, and rfind at position 0 tests it as a prefix.
    const auto path = dir / "missing-folder" / "Plan.bin";
    const auto problem = messageOf(savePlanRecords(plan, path));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind("cannot write " + path.string(), 0), 0u) << *problem;
}

// A link planted at Plan.bin is not written through, a pipe there does not
// block the save, and a full disk keeps the earlier records.
TEST(SavePlanRecords, NeverWritesThroughALinkOrIntoAPipeAndKeepsTheEarlierFile)
{
    TempDir dir;
    FinderPlan plan = planOf({exampleEntry()});
    writeFile(dir / "other", Bytes(500, 0x77));
    std::filesystem::create_directory(dir / "linked");
    // The link points at "other", whose 500 bytes must still all be 0x77 after the refused save.
    std::filesystem::create_symlink(dir / "other", dir / "linked" / "Plan.bin");
    std::filesystem::create_directory(dir / "piped");
    // A named pipe with no reader: opening it for writing would wait for one, so the save must
    // refuse it as not a regular file and return.
    ASSERT_EQ(mkfifo((dir / "piped" / "Plan.bin").c_str(), 0600), 0);
    EXPECT_EQ(messageOf(savePlanRecords(plan, dir / "linked" / "Plan.bin")),
              "cannot write " + (dir / "linked" / "Plan.bin").string() + ": a symbolic link, which is not followed");
    EXPECT_EQ(messageOf(savePlanRecords(plan, dir / "piped" / "Plan.bin")),
              "cannot write " + (dir / "piped" / "Plan.bin").string() + ": not a regular file");
    EXPECT_EQ(readFile(dir / "other"), Bytes(500, 0x77));

    // 7232 bytes stand for 226 earlier records.
    writeFile(dir / "Plan.bin", Bytes(7232, 0x55));
    std::optional<std::string> problem;
    {
        // With files limited to 16 bytes, writing the 32-byte record fails with "File too large".
        // The block ends the limit before the file is read back, and the earlier 7232 bytes must
        // be intact, so a failed write must not have cut them.
        FileSizeLimit full(16);
        problem = messageOf(savePlanRecords(plan, dir / "Plan.bin"));
    }
    EXPECT_EQ(problem, "cannot write " + (dir / "Plan.bin").string() + ": File too large; the earlier Plan.bin is kept");
    EXPECT_EQ(readFile(dir / "Plan.bin"), Bytes(7232, 0x55));
}

// Channels the user deleted must not come back on the finder.
TEST(PatchDeviceImage, ShortPlanOverLongerFileLeavesZerosAfterItsRecords)
{
    TempDir dir;
    // The three new records must replace the ten earlier ones, not overwrite only their first 96
    // bytes.
    writeFile(dir / "Plan.bin", pattern(320, 3));  // ten records of an earlier plan
    Bytes image = pattern(64000, 4);
    // 8383 is the last byte of the plan area, 1150 + 7234 − 1; it is given a known non-zero value
    // so that its zeroing can be seen.
    image[8383] = 0xAA;
    writeFile(dir / "qkovl.dat", image);

    FinderPlan plan = planOf({exampleEntry(), exampleEntry(), exampleEntry()});
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    Bytes threeRecords;
    for (int i = 0; i < 3; ++i)
        threeRecords.insert(threeRecords.end(), ExampleRecord.begin(), ExampleRecord.end());
    EXPECT_EQ(readFile(dir / "Plan.bin"), threeRecords) << "records 3..9 of the earlier plan are gone";

    auto composed = std::make_unique<Image>();
    // planRecordBytes renders the plan's records without writing a file; composed receives the
    // image that would be sent.
    ASSERT_EQ(messageOf(patchDeviceImage(*planRecordBytes(plan), dir / "qkovl.dat", *composed)), std::nullopt);
    const Bytes patched = readFile(dir / "qkovl.dat");
    ASSERT_EQ(patched.size(), 64000u);
    EXPECT_EQ(Bytes(composed->begin(), composed->end()), patched) << "the image to send is the patched file";
    EXPECT_EQ(slice(patched, 0, 1150), slice(image, 0, 1150));
    // The plan area starts at byte 1150, and three records fill its first 96 bytes, up to 1245.
    EXPECT_EQ(slice(patched, 1150, 96), threeRecords);
    EXPECT_EQ(slice(patched, 1246, 7138), Bytes(7138, 0)) << "the rest of the area and the 0 at 8384";
    // Bytes from 8384 on lie outside the area and stay unchanged.
    EXPECT_EQ(slice(patched, 8384, 64000 - 8384), slice(image, 8384, 64000 - 8384));
}

TEST(PatchDeviceImage, FullPlanFillsTheAreaWithRecords0To225AndOneByte)
{
    TempDir dir;
    FinderPlan plan;
    // 300 channels exceed the 226 the area holds, yet savePlanRecords writes all of them: 300 × 32
    // = 9600 bytes.
    for (unsigned i = 0; i < 300; ++i)
        plan.channels.push_back(entry(0x100 + i, 'E', "FULL", 11000 + i, 'H', 27500, 9750));
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);
    const Bytes records = readFile(dir / "Plan.bin");
    ASSERT_EQ(records.size(), 9600u);
    // Record 226 starts at 32 × 226 = 7232 and holds longitude 0x100 + 226 = 0x1E2.
    EXPECT_EQ(slice(records, 32 * 226, 2), (Bytes{0xE2, 0x01})) << "longitude 0x1E2, low byte first";

    const Bytes image = pattern(64000, 5);
    writeFile(dir / "qkovl.dat", image);
    auto composed = std::make_unique<Image>();
    ASSERT_EQ(messageOf(patchDeviceImage(records, dir / "qkovl.dat", *composed)), std::nullopt);
    const Bytes patched = readFile(dir / "qkovl.dat");
    // 7233 bytes are records 0..225 (7232 bytes) plus the first byte of record 226, which lands at
    // 1150 + 7232 = 8382.
    EXPECT_EQ(slice(patched, 1150, 7233), slice(records, 0, 7233));
    EXPECT_EQ(patched[8382], 0xE2);
    // The 7234-byte area is 226 records plus 2 bytes; its last byte gets 0 here, as in the
    // short-plan case.
    EXPECT_EQ(patched[8383], 0x00) << "not the record's next byte";
    EXPECT_EQ(slice(patched, 0, 1150), slice(image, 0, 1150));
    EXPECT_EQ(slice(patched, 8384, 64000 - 8384), slice(image, 8384, 64000 - 8384));
}

TEST(PatchDeviceImage, NoRecordsGiveAZeroPlanArea)
{
    TempDir dir;
    const Bytes image = pattern(64100, 6);  // a longer file keeps its tail
    writeFile(dir / "qkovl.dat", image);
    auto composed = std::make_unique<Image>();
    // Empty records zero the whole area, 1150..8383, without any Plan.bin being needed.
    ASSERT_EQ(messageOf(patchDeviceImage(Bytes{}, dir / "qkovl.dat", *composed)), std::nullopt);
    const Bytes patched = readFile(dir / "qkovl.dat");
    ASSERT_EQ(patched.size(), 64100u);
    EXPECT_EQ(Bytes(composed->begin(), composed->end()), slice(patched, 0, 64000)) << "the tail is not sent";
    EXPECT_EQ(slice(patched, 1150, 7234), Bytes(7234, 0));
    EXPECT_EQ(slice(patched, 8384, 64100 - 8384), slice(image, 8384, 64100 - 8384));
    // Patching the image writes no Plan.bin of its own.
    EXPECT_FALSE(std::filesystem::exists(dir / "Plan.bin"));
}

TEST(PatchDeviceImage, RefusesAMissingOrShortImageFile)
{
    TempDir dir;
    auto composed = std::make_unique<Image>();
    // A missing image is reported, and no file is created in its place.
    EXPECT_EQ(messageOf(patchDeviceImage(ExampleRecord, dir / "qkovl.dat", *composed)),
              "Cannot build the device image: qkovl.dat missing");
    EXPECT_FALSE(std::filesystem::exists(dir / "qkovl.dat")) << "never created";

    // 63999 is one byte short of the 64000 the image needs; the refused file is left as it was.
    const Bytes shortImage = pattern(63999, 7);
    writeFile(dir / "qkovl.dat", shortImage);
    EXPECT_EQ(messageOf(patchDeviceImage(ExampleRecord, dir / "qkovl.dat", *composed)),
              "Cannot build the device image: qkovl.dat too short (63999 of 64000 bytes)");
    EXPECT_EQ(readFile(dir / "qkovl.dat"), shortImage);
}

namespace {

// The longitude is left-aligned, the name is padded to 20 characters inside quotes, the numbers
// are right-aligned, and the line ends in CR LF.
const std::string ExampleTextLine = "192,    'E', \"ASTRA 1KR/1L        \" , 11778, 'H', 27500,  9750, \r\n";

}  // namespace

TEST(PlanText, LinesAreSixtySixBytes)
{
    // The symbol rate is printed with bit 15 cleared: 33268 − 32768 = 500, and 65535 becomes
    // 32767. Longitude, frequency and LO are printed in full.
    const std::pair<StoredChannel, std::string> cases[] = {
        {entry(192, 'E', "ASTRA 1KR/1L", 11778, 'H', 27500, 9750), ExampleTextLine},
        {entry(0, 'W', "A", 950, 'V', 800, 0),
         "0,      'W', \"A                   \" ,   950, 'V',   800,     0, \r\n"},
        {entry(1800, 'E', "B", 12000, 'H', 33268, 10600),  // bit 15 of the symbol rate is dropped
         "1800,   'E', \"B                   \" , 12000, 'H',   500, 10600, \r\n"},
        {entry(65535, 'E', "C", 65535, 'H', 65535, 65535),  // beyond 32767: the full number
         "65535,  'E', \"C                   \" , 65535, 'H', 32767, 65535, \r\n"},
    };
    for (const auto& [e, line] : cases) {
        // Each expected line is first checked to be PlanTextLineLength bytes, so a wrong case
        // cannot pass by accident.
        ASSERT_EQ(line.size(), PlanTextLineLength);
        EXPECT_EQ(planTextLine(e), line);
    }
}

TEST(PlanText, FileHoldsExactlyThePlansLines)
{
    TempDir dir;
    const auto path = dir / "Plan.txt";
    // 660 bytes are ten 66-byte lines. The two-line export must replace them entirely, and an
    // empty plan must then leave an empty file that still exists.
    writeFile(path, Bytes(660, 'x'));  // an earlier export of ten lines
    const FinderPlan plan = planOf({entry(192, 'E', "ASTRA 1KR/1L", 11778, 'H', 27500, 9750),
                                    entry(130, 'E', "HOT BIRD", 11034, 'V', 27500, 9750)});
    ASSERT_EQ(messageOf(writePlanTextListing(path, plan)), std::nullopt);
    EXPECT_EQ(text(readFile(path)),
              ExampleTextLine + "130,    'E', \"HOT BIRD            \" , 11034, 'V', 27500,  9750, \r\n");

    ASSERT_EQ(messageOf(writePlanTextListing(path, FinderPlan{})), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(readFile(path), Bytes{});

    const auto unwritable = dir / "missing-folder" / "Plan.txt";
    const auto problem = messageOf(writePlanTextListing(unwritable, plan));
    ASSERT_TRUE(problem.has_value());
    // The same prefix check as for Plan.bin: the folder does not exist, so the listing cannot be
    // written.
    EXPECT_EQ(problem->rfind("cannot write " + unwritable.string(), 0), 0u) << *problem;
}

TEST(PlanCSource, ListsThePlanAsSaved)
{
    TempDir dir;
    const auto path = dir / "Plan.C";
    // 760 bytes of earlier content must not remain after the shorter listing.
    writeFile(path, Bytes(760, 'x'));
    FinderPlan plan = planOf({entry(192, 'E', "SAT A1", 11494, 'H', 27500, 9750),
                              entry(1800, 'W', "SAT B", 950, 'V', 45000, 10600)});
    ASSERT_EQ(messageOf(savePlanRecords(plan, dir / "Plan.bin")), std::nullopt);  // saving leaves the plan as it was
    // The C listing adds two 0xff fields to each line and, like the text listing, drops bit 15 of
    // the symbol rate: 45000 − 32768 = 12232.
    ASSERT_EQ(messageOf(writePlanCListing(path, plan)), std::nullopt);
    EXPECT_EQ(text(readFile(path)),
              "192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n"
              "1800,   'W',\"SAT B               \",  0xff, 0xff,   950, 'V',12232, 10600, \r\n");
}

// An intermediate frequency outside 950..2150 MHz is asked about, by the
// entry's workbook row; a frequency the record refuses is not.
TEST(FinderPlanQuestions, IntermediateFrequencyOutsideTheReceiversInput)
{
    // The intermediate frequency is the distance between frequency and LO: 11494 − 9750 = 1744,
    // and 5150 − 3800 = 1350 when the LO is above. 950 itself passes.
    const FinderPlan plan = planOf({
        entry(192, 'E', "A", 11494, 'H', 22000, 9750),   // 1744
        entry(192, 'E', "B", 11494, 'H', 22000, 10600),  // 894
        entry(130, 'E', "C", 11550, 'V', 27500, 10600),  // 950: the edge
        entry(130, 'E', "D", 12751, 'V', 27500, 10600),  // 2151
        entry(300, 'W', "E", 3800, 'V', 27500, 5150),    // C band, LO above: 1350
        entry(300, 'W', "F", 40000, 'V', 27500, 9750),   // refused by the record
    });
    // Rows are index + 2, so the second channel is row 3 and the fourth is row 5. The sixth
    // channel, row 7, is left to the record check.
    EXPECT_EQ(messagesOf(planQuestions(plan)),
              (std::vector<std::string>{
                  "Row 3: frequency 11494 with LO 10600 gives an intermediate frequency of 894 MHz, outside 950..2150",
                  "Row 5: frequency 12751 with LO 10600 gives an intermediate frequency of 2151 MHz, outside "
                  "950..2150"}));
}
