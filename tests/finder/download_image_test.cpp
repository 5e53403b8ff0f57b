// SPDX-License-Identifier: GPL-3.0-or-later
// The image the finder's "Download" and the command line prepare alike:
// import (through the reader, once), Plan.bin, the patched device image;
// refused at the first step that fails.
#include <gtest/gtest.h>

#include <memory>

#include "byte_text.h"
#include "finder/download_image.h"
#include "finder/workbook_reader.h"
#include "finder_fixtures.h"
#include "problem_text.h"
#include "temp_dir.h"
#include "line_fixture.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// Copies `length` bytes from `offset`; offset + length must stay within bytes.size(), since the
// iterators are not checked.
Bytes slice(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

// What a download does before it asks and sends: the workbook imported
// through the reader, then the image prepared from that plan.
std::optional<std::string> importAndPrepare(finder::FinderPlan& plan, const std::filesystem::path& workbook,
                                            const std::filesystem::path& deviceImage, Image& image)
{
    // A failed import returns its message at once, so prepareFinderImage never runs and neither
    // Plan.bin nor qkovl.dat is written; otherwise the preparation's message, empty on success, is
    // returned.
    if (auto imported = finder::importPlanWorkbook(BuiltReader, workbook, plan); !imported)
        return messageOf(imported);
    return messageOf(finder::prepareFinderImage(plan, deviceImage, image));
}

}  // namespace

TEST(PrepareFinderImage, PatchesThePlanIntoTheImageFileAndHandsOutWhatItHolds)
{
    TempDir dir;
    Bytes deviceImage(64100);
    // Values 1..251, never 0, so the zeroed stretch after the records can only be the patch's.
    for (std::size_t o = 0; o < deviceImage.size(); ++o)
        deviceImage[o] = static_cast<std::uint8_t>(o % 251 + 1);
    writeFile(dir / "qkovl.dat", deviceImage);

    finder::FinderPlan plan;
    auto image = imageOf(0x77);
    EXPECT_EQ(importAndPrepare(plan, FINDER_FIXTURES_DIR "/rows2to4.xls", dir / "qkovl.dat", *image), std::nullopt);
    // rows2to4.xls imports three channels, giving 3 × 32 = 96 bytes of Plan.bin.
    EXPECT_EQ(plan.channels.size(), 3u);

    const Bytes records = readFile(dir / "Plan.bin");
    ASSERT_EQ(records.size(), 96u);
    EXPECT_EQ(slice(records, 0, 3), (Bytes{0x82, 0x00, 'E'})) << "13 E HOT BIRD, low byte first";
    const Bytes patched = readFile(dir / "qkovl.dat");
    ASSERT_EQ(patched.size(), 64100u);
    EXPECT_EQ(slice(patched, 0, 1150), slice(deviceImage, 0, 1150));
    EXPECT_EQ(slice(patched, 1150, 96), records);
    // 1150 + 96 = 1246 and 1246 + 7138 = 8384: the plan area's remainder and the byte after it are
    // zeroed.
    EXPECT_EQ(slice(patched, 1246, 7138), Bytes(7138, 0)) << "the rest of the plan area and the 0 after it";
    EXPECT_EQ(slice(patched, 8384, 64100 - 8384), slice(deviceImage, 8384, 64100 - 8384));
    // The image gets the first 64000 bytes of the patched 64100-byte file.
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
    // The first two cases fail in the import, the third in preparation after Plan.bin is saved;
    // 63999 is one byte short.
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
        const Bytes deviceImage(c.imageSize, 0x11);
        writeFile(dir / "qkovl.dat", deviceImage);
        finder::FinderPlan plan;
        auto image = imageOf(0x77);
        const auto refusal = importAndPrepare(plan, fixtures + "/" + c.workbook, dir / "qkovl.dat", *image);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(*refusal, c.message);
        // Plan.bin exists only when the import succeeded and the failure came later.
        EXPECT_EQ(std::filesystem::exists(dir / "Plan.bin"), c.planBinWritten);
        EXPECT_EQ(readFile(dir / "qkovl.dat"), deviceImage) << "not patched";
        EXPECT_EQ(Bytes(image->begin(), image->end()), Bytes(ImageSize, 0x77));
    }
}
