// SPDX-License-Identifier: GPL-3.0-or-later
// The image the meter's "Start" and the command line prepare alike, refused
// with its message when it cannot be made, and the download's dump not
// written after a good transfer.
#include <gtest/gtest.h>

#include <memory>

#include "byte_text.h"
#include "meter/download_image.h"
#include "meter/meter_download.h"
#include "sample_meter_plan.h"
#include "problem_text.h"
#include "temp_dir.h"
#include "line_fixture.h"
#include "transfer_ending.h"

using namespace toolbox;
using namespace toolbox::testing;

TEST(PrepareMeterImage, BuildsTheNamedPlanFileOrTheGridAsItIs)
{
    // Naming the plan file and handing over an already loaded grid must give the same image and
    // channel count.
    for (const bool fileNamed : {true, false}) {
        SCOPED_TRACE(fileNamed ? "file named" : "grid as it is");
        TempDir dir;
        writeFile(dir / "plan.txt", text(SamplePlanText));
        writeFile(dir / "Tv3ovl.dll", sampleFactoryFile());
        meter::MeterPlan plan;
        std::optional<std::filesystem::path> planFile = dir / "plan.txt";
        if (!fileNamed) {
            // For the grid case the text is loaded first, then deleted and the name cleared.
            // prepareMeterImage can then only build from plan.grid.
            ASSERT_EQ(messageOf(plan.loadTextFile(*planFile)), std::nullopt);
            std::filesystem::remove(*planFile);
            planFile.reset();
        }
        // Every byte starts at 0x77, so a byte the build leaves alone would show against
        // samplePlanImage().
        auto image = imageOf(0x77);
        EXPECT_EQ(messageOf(prepareMeterImage(plan, planFile, meter::FactoryImageFile(dir / "Tv3ovl.dll"), *image)),
                  std::nullopt);
        EXPECT_EQ(Bytes(image->begin(), image->end()), samplePlanImage());
        EXPECT_EQ(plan.channelCount, SampleChannels);
    }
}

TEST(PrepareMeterImage, RefusesAFileOrPlanItCannotUseAndLeavesTheImageAlone)
{
    TempDir dir;
    writeFile(dir / "plan.txt", text(SamplePlanText));
    writeFile(dir / "bad.txt", text("NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
                                    "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                    "2,13,W,HOT BIRD,11034,V,ON,22000,70000\r\n"));
    writeFile(dir / "Tv3ovl.dll", sampleFactoryFile());
    writeFile(dir / "short.dll", Bytes(64127, 0xEE));
    struct Case {
        const char* plan;
        const char* factory;
        std::string message;
    };
    // Each refusal comes from a different input: an unreadable plan file, a row whose LO 70000
    // exceeds 65535, a factory file one byte short, and a missing factory file.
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
            messageOf(prepareMeterImage(plan, dir / c.plan, meter::FactoryImageFile(dir / c.factory), *image));
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(*refusal, c.message);
        // Whatever stage refuses, all ImageSize bytes are still 0x77.
        EXPECT_EQ(Bytes(image->begin(), image->end()), Bytes(ImageSize, 0x77));
    }
}

TEST(MeterDownload, DumpNotWrittenIsTheFailureAfterTheTransfer)
{
    TempDir dir;
    // A missing folder cannot make the transfer fail; only writing the dump afterwards fails.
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
        ShownTransferFixture f;
        auto image = imageOf(0x5A);
        const DownloadResult result = f.show(meter::meterDownloadProfile(), [&](TransferEvents& events) {
            // After the transfer sendMeterImage writes testtxt.bin into c.folder; the missing
            // folder makes that write fail.
            return meter::sendMeterImage(f.line, Com1, *image, c.folder, events);
        });
        EXPECT_EQ(ending(result.report), Completed);
        // afterTransfer holds the dump failure alone and stays empty when the folder exists. The
        // report still ends Completed either way.
        EXPECT_EQ(result.afterTransfer ? std::optional(problemMessage(*result.afterTransfer)) : std::nullopt, c.failure);
        EXPECT_EQ(f.view.lastMessage(), "Download Complete              ") << "the result is for the views to show";
        // The end byte 4 goes out in both cases, before the dump is written.
        EXPECT_EQ(f.device.trailer, Bytes{4});
    }
}
