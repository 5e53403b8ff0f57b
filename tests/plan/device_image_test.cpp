// SPDX-License-Identifier: GPL-3.0-or-later
// Device image files told apart by their sizes, or checked against the kind
// named, before a byte of them is taken for a plan.
#include <gtest/gtest.h>

#include "plan/device_image.h"
#include "plan/input_file.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

TEST(DeviceImageFile, SizesTellTheKindOrTheFault)
{
    using K = DeviceImageKind;
    // With no kind named, the size alone picks the kind: 64128 is a meter factory file, 61312 or
    // 60000 a meter image, 64000 a finder image, and 32 or 9600 finder records. Any other size,
    // including 0, is unknown.
    const struct {
        std::size_t size;
        std::optional<K> named;
        std::optional<K> kind;      // when read
        std::optional<ProblemKind> fault;  // when refused
        std::size_t expectedSize;   // of a refusal for its size
    } cases[] = {
        {64128, std::nullopt, K::MeterFactory, std::nullopt, 0},
        {61312, std::nullopt, K::MeterImage, std::nullopt, 0},
        {60000, std::nullopt, K::MeterImage, std::nullopt, 0},
        {64000, std::nullopt, K::FinderImage, std::nullopt, 0},
        {32, std::nullopt, K::FinderRecords, std::nullopt, 0},
        {9600, std::nullopt, K::FinderRecords, std::nullopt, 0},
        {0, std::nullopt, std::nullopt, ProblemKind::DeviceImageUnknownSize, 0},
        {9632, std::nullopt, std::nullopt, ProblemKind::DeviceImageUnknownSize, 0},
        {64127, std::nullopt, std::nullopt, ProblemKind::DeviceImageUnknownSize, 0},
        {64127, K::MeterFactory, std::nullopt, ProblemKind::DeviceImageTruncated, 64128},
        {59999, K::MeterImage, std::nullopt, ProblemKind::DeviceImageTruncated, 60000},
        {61000, K::MeterImage, std::nullopt, ProblemKind::DeviceImageTruncated, 61312},
        {64000, K::MeterImage, std::nullopt, ProblemKind::DeviceImageWrongSize, 61312},
        {63999, K::FinderImage, std::nullopt, ProblemKind::DeviceImageTruncated, 64000},
        {64128, K::FinderImage, std::nullopt, ProblemKind::DeviceImageWrongSize, 64000},
        {70, K::FinderRecords, std::nullopt, ProblemKind::DeviceImageTruncated, 96},
        {9632, K::FinderRecords, std::nullopt, ProblemKind::DeviceImageWrongSize, 9600},
        {0, K::FinderRecords, K::FinderRecords, std::nullopt, 0},
        {64000, K::FinderRecords, std::nullopt, ProblemKind::DeviceImageWrongSize, 9600},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every file holds only spaces, so the cases differ by size alone.
        writeFile(dir / "image", std::vector<std::uint8_t>(c.size, 0x20));
        const DeviceImageFile file = readDeviceImageFile(dir / "image", c.named);
        const std::string label = std::to_string(c.size) + (c.named ? " named" : "");
        if (c.kind) {
            ASSERT_FALSE(file.problem) << label;
            EXPECT_EQ(file.kind, *c.kind) << label;
            EXPECT_EQ(file.bytes.size(), c.size) << label;
            continue;
        }
        ASSERT_TRUE(file.problem) << label;
        EXPECT_EQ(file.problem->kind, *c.fault) << label;
        // count is the file's size and limit the size it was held against. Refusals for an unknown
        // size carry limit 0.
        EXPECT_EQ(file.problem->count, static_cast<long long>(c.size)) << label;
        EXPECT_EQ(file.problem->limit, static_cast<long long>(c.expectedSize)) << label;
        if (c.named) {
            // Only when a kind was named does the problem's code carry that kind.
            EXPECT_EQ(file.problem->code, static_cast<int>(*c.named)) << label;
        }
        // A refused file hands back no bytes, so nothing of it can be taken for a plan.
        EXPECT_TRUE(file.bytes.empty()) << label;
    }
}

TEST(DeviceImageFile, FilesTheDoorRefusesAreUnreadable)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // 64129 bytes is one more than 64128, the largest size listed in the test above, and the file
    // is refused as too large rather than as an unknown size.
    writeFile(dir / "large", std::vector<std::uint8_t>(64129, 0));
    const struct {
        const char* name;
        ProblemKind problem;
    } cases[] = {
        {"missing", ProblemKind::FileMissing},
        {"folder", ProblemKind::FileNotRegular},
        {"large", ProblemKind::FileTooLarge},
    };
    for (const auto& c : cases) {
        const DeviceImageFile file = readDeviceImageFile(dir / c.name, std::nullopt);
        ASSERT_TRUE(file.problem) << c.name;
        EXPECT_EQ(file.problem->kind, c.problem) << c.name;
        // A file refused at the door carries FileRole::DeviceImage as its code, not an image kind.
        EXPECT_EQ(file.problem->code, static_cast<int>(FileRole::DeviceImage)) << c.name;
    }
}
