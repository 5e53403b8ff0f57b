// What the downloads return: the image each tool prepares for the window and
// the command line alike, refused with its message when it cannot be made,
// and the meter download's dump not written after a good transfer.
#include <gtest/gtest.h>

#include <memory>

#include "byte_text.h"
#include "finder/download_image.h"
#include "link_fixture.h"
#include "meter/download_image.h"
#include "meter/meter_download.h"
#include "sample_meter_plan.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// Heap-allocates an Image with every byte set to `byte`, so a test can see afterwards whether a
// preparation wrote into it: a refusal must leave every byte at that value.
std::unique_ptr<Image> imageOf(std::uint8_t byte)
{
    auto image = std::make_unique<Image>();
    image->fill(byte);
    return image;
}

// Copies `length` bytes starting at `offset`; the iterators are not checked, so the caller keeps
// offset + length within bytes.size(), as slice(patched, 1150, 96) does with a 64100-byte file.
Bytes slice(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

}  // namespace

TEST(PrepareMeterImage, BuildsTheNamedPlanFileOrTheGridAsItIs)
{
    // Both passes must give the same image and count, one preparing from a named plan file and one
    // from a plan already in memory.
    for (const bool fileNamed : {true, false}) {
        SCOPED_TRACE(fileNamed ? "file named" : "grid as it is");
        TempDir dir;
        writeFile(dir / "plan.txt", text(SamplePlanText));
        writeFile(dir / "Tv3ovl.dll", sampleFactoryFile());
        meter::MeterPlan plan;
        std::optional<std::filesystem::path> planFile = dir / "plan.txt";
        // Here the plan is loaded first, then its file is deleted and no path passed, so a good
        // result can only come from the plan held in `plan`.
        if (!fileNamed) {
            ASSERT_EQ(plan.LoadFile(*planFile), std::nullopt);
            std::filesystem::remove(*planFile);
            planFile.reset();
        }
        // Any byte the preparation left unwritten would still be 0x77 and fail the comparison with
        // samplePlanImage().
        auto image = imageOf(0x77);
        EXPECT_EQ(prepareMeterImage(plan, planFile, meter::FactoryImageFile(dir / "Tv3ovl.dll"), *image), std::nullopt);
        EXPECT_EQ(Bytes(image->begin(), image->end()), samplePlanImage());
        // Checked in both passes, so a named file must be loaded into the caller's plan object,
        // not a copy of its own.
        EXPECT_EQ(plan.PlanCount, SampleChannels);
    }
}

TEST(PrepareMeterImage, RefusesAFileOrPlanItCannotUseAndLeavesTheImageAlone)
{
    TempDir dir;
    writeFile(dir / "plan.txt", text(SamplePlanText));
    // The row numbered 2 carries LO 70000, above the 0..65535 range that the second case's message
    // expects.
    writeFile(dir / "bad.txt", text("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                    "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                    "2,13,W,HOT BIRD,11034,V,ON,22000,70000\r\n"));
    writeFile(dir / "Tv3ovl.dll", sampleFactoryFile());
    // 64127 bytes is one short of the 64128 the third case's message names.
    writeFile(dir / "short.dll", Bytes(64127, 0xEE));
    struct Case {
        const char* plan;
        const char* factory;
        std::string message;
    };
    // Each case breaks one input, the plan file or the factory file, and expects the exact refusal
    // text.
    const Case cases[] = {
        {"none.txt", "Tv3ovl.dll", "cannot read " + (dir / "none.txt").string() + ": No such file or directory"},
        {"bad.txt", "Tv3ovl.dll", "Row 2: LO 70000 is out of range 0..65535"},
        {"plan.txt", "short.dll", "short.dll too short (64127 of 64128 bytes)"},
        {"plan.txt", "none.dll", "none.dll missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        meter::MeterPlan plan;
        auto image = imageOf(0x77);
        const auto refusal =
            prepareMeterImage(plan, dir / c.plan, meter::FactoryImageFile(dir / c.factory), *image);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        // Whichever step refuses, the caller's image still holds 0x77 throughout.
        EXPECT_EQ(Bytes(image->begin(), image->end()), Bytes(ImageSize, 0x77));
    }
}

TEST(PrepareFinderImage, PatchesThePlanIntoTheImageFileAndHandsOutWhatItHolds)
{
    TempDir dir;
    Bytes deviceImage(64100);
    // The pattern o % 251 + 1 runs 1..251 and is never 0, so any zero in the patched file was
    // written by the patch.
    for (std::size_t o = 0; o < deviceImage.size(); ++o)
        deviceImage[o] = static_cast<std::uint8_t>(o % 251 + 1);
    writeFile(dir / "qkovl.dat", deviceImage);

    finder::FinderPlan plan;
    auto image = imageOf(0x77);
    EXPECT_EQ(prepareFinderImage(plan, FINDER_FIXTURES_DIR "/rows2to4.xls", dir / "qkovl.dat", *image), std::nullopt);
    EXPECT_EQ(plan.PlanCount, 3);

    // Three rows give three 32-byte records, 96 bytes.
    const Bytes records = readFile(dir / "Plan.bin");
    ASSERT_EQ(records.size(), 96u);
    EXPECT_EQ(slice(records, 0, 3), (Bytes{0x82, 0x00, 'E'})) << "13 E HOT BIRD, low byte first";
    const Bytes patched = readFile(dir / "qkovl.dat");
    ASSERT_EQ(patched.size(), 64100u);
    // The file's layout after patching: 0..1149 unchanged, 1150..1245 the records, 1246..8383 zero
    // (1246 + 7138 = 8384), 8384 to the end unchanged.
    EXPECT_EQ(slice(patched, 0, 1150), slice(deviceImage, 0, 1150));
    EXPECT_EQ(slice(patched, 1150, 96), records);
    EXPECT_EQ(slice(patched, 1246, 7138), Bytes(7138, 0)) << "the rest of the plan area and the 0 after it";
    EXPECT_EQ(slice(patched, 8384, 64100 - 8384), slice(deviceImage, 8384, 64100 - 8384));
    // The image takes the first 64000 bytes of the patched file; the last 100 stay only in the
    // file.
    EXPECT_EQ(Bytes(image->begin(), image->end()), slice(patched, 0, 64000));
}

TEST(PrepareFinderImage, StopsAtTheFirstStepThatFails)
{
    struct Case {
        const char* workbook;
        std::size_t imageSize;
        bool planBinWritten;
        std::string message;
    };
    const std::string fixtures = FINDER_FIXTURES_DIR;
    // Ordered by the step that fails: opening the workbook, storing a row, then building the
    // device image; only the last comes after Plan.bin is written.
    const Case cases[] = {
        {"no_such.xls", 64000, false, "Cannot open " + fixtures + "/no_such.xls: no such file"},
        {"frequency_above_32767.xls", 64000, false,
         "Row 2: frequency 40000 cannot be stored; the finder takes at most 32767"},
        {"row2_only.xls", 63999, true,
         "Cannot build the device image: qkovl.dat too short (63999 of 64000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workbook);
        TempDir dir;
        // In the third case 63999 bytes is one short of the 64000 the message names.
        const Bytes deviceImage(c.imageSize, 0x11);
        writeFile(dir / "qkovl.dat", deviceImage);
        finder::FinderPlan plan;
        auto image = imageOf(0x77);
        const auto refusal = prepareFinderImage(plan, fixtures + "/" + c.workbook, dir / "qkovl.dat", *image);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, c.message);
        // Plan.bin exists only when the refusal came after the records were saved.
        EXPECT_EQ(std::filesystem::exists(dir / "Plan.bin"), c.planBinWritten);
        EXPECT_EQ(readFile(dir / "qkovl.dat"), deviceImage) << "not patched";
        EXPECT_EQ(Bytes(image->begin(), image->end()), Bytes(ImageSize, 0x77));
    }
}

TEST(MeterDownload, DumpNotWrittenIsTheFailureAfterTheTransfer)
{
    TempDir dir;
    // The second folder is never created, so writing testtxt.bin into it fails after a transfer
    // that itself succeeds.
    const struct {
        std::filesystem::path folder;
        std::optional<std::string> failure;
    } cases[] = {
        {dir.path(), std::nullopt},
        {dir / "none", "Download complete, but cannot write " + (dir / "none" / "testtxt.bin").string() +
                           ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        LinkFixture f;
        auto image = imageOf(0x5A);
        const DownloadResult result = meter::runMeterDownload(f.transfer, *image, c.folder);
        EXPECT_EQ(result.transfer.outcome, TransferOutcome::Completed);
        // The dump failure is reported apart from the transfer outcome, which is Completed in both
        // cases.
        EXPECT_EQ(result.afterTransferFailure, c.failure);
        EXPECT_EQ(f.view.lastMessage(), "Download Complete              ") << "the result is for the views to show";
        // The device got the same trailer in both cases, so the failed dump did not change what
        // was sent.
        EXPECT_EQ(f.device.trailer, Bytes{4});
    }
}
