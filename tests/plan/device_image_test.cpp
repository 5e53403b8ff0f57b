// SPDX-License-Identifier: GPL-3.0-or-later
// Device image files told apart by their sizes, or checked against the kind
// named, before a byte of them is taken for a plan.
#include <gtest/gtest.h>

#include "plan/device_image.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

TEST(DeviceImageFile, SizesTellTheKindOrTheFault)
{
    using K = DeviceImageKind;
    using F = DeviceImageFault;
    const struct {
        std::size_t size;
        std::optional<K> named;
        std::optional<K> kind;      // when read
        std::optional<F> fault;     // when refused
        std::size_t expectedSize;   // of a refusal for its size
    } cases[] = {
        {64128, std::nullopt, K::MeterFactory, std::nullopt, 0},
        {61312, std::nullopt, K::MeterImage, std::nullopt, 0},
        {60000, std::nullopt, K::MeterImage, std::nullopt, 0},
        {64000, std::nullopt, K::FinderImage, std::nullopt, 0},
        {32, std::nullopt, K::FinderRecords, std::nullopt, 0},
        {9600, std::nullopt, K::FinderRecords, std::nullopt, 0},
        {0, std::nullopt, std::nullopt, F::UnknownSize, 0},
        {9632, std::nullopt, std::nullopt, F::UnknownSize, 0},
        {64127, std::nullopt, std::nullopt, F::UnknownSize, 0},
        {64127, K::MeterFactory, std::nullopt, F::Truncated, 64128},
        {59999, K::MeterImage, std::nullopt, F::Truncated, 60000},
        {61000, K::MeterImage, std::nullopt, F::Truncated, 61312},
        {64000, K::MeterImage, std::nullopt, F::WrongSize, 61312},
        {63999, K::FinderImage, std::nullopt, F::Truncated, 64000},
        {64128, K::FinderImage, std::nullopt, F::WrongSize, 64000},
        {70, K::FinderRecords, std::nullopt, F::Truncated, 96},
        {9632, K::FinderRecords, std::nullopt, F::WrongSize, 9600},
        {0, K::FinderRecords, K::FinderRecords, std::nullopt, 0},
        {64000, K::FinderRecords, std::nullopt, F::WrongSize, 9600},
    };
    TempDir dir;
    for (const auto& c : cases) {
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
        EXPECT_EQ(file.problem->fault, *c.fault) << label;
        EXPECT_EQ(file.problem->size, c.size) << label;
        EXPECT_EQ(file.problem->expectedSize, c.expectedSize) << label;
        EXPECT_EQ(file.problem->kind, c.named) << label;
        EXPECT_TRUE(file.bytes.empty()) << label;
    }
}

TEST(DeviceImageFile, FilesTheDoorRefusesAreUnreadable)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    writeFile(dir / "large", std::vector<std::uint8_t>(64129, 0));
    const struct {
        const char* name;
        InputFileProblem problem;
    } cases[] = {
        {"missing", InputFileProblem::Missing},
        {"folder", InputFileProblem::NotRegular},
        {"large", InputFileProblem::TooLarge},
    };
    for (const auto& c : cases) {
        const DeviceImageFile file = readDeviceImageFile(dir / c.name, std::nullopt);
        ASSERT_TRUE(file.problem) << c.name;
        EXPECT_EQ(file.problem->fault, DeviceImageFault::Unreadable) << c.name;
        ASSERT_TRUE(file.problem->input) << c.name;
        EXPECT_EQ(file.problem->input->problem, c.problem) << c.name;
    }
}
