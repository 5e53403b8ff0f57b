// The files the downloads read and write: the meter's dump "testtxt.bin" and
// the finder's device image "qkovl.dat".
#include <gtest/gtest.h>

#include "finder/finder_download.h"
#include "link_fixture.h"
#include "meter/meter_download.h"
#include "temp_dir.h"

using namespace toolbox::meter;
using namespace toolbox::finder;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

std::unique_ptr<Image> patternImage(int seed)
{
    auto image = std::make_unique<Image>();
    for (int o = 0; o < ImageSize; ++o)
        (*image)[o] = static_cast<std::uint8_t>(o * 7 + seed + o / 128);
    return image;
}

}  // namespace

TEST(MeterDownload, DumpsTheSentBytesInPlace)
{
    {
        LinkFixture f;
        TempDir dir;
        auto image = patternImage(1);
        EXPECT_EQ(runMeterDownload(f.transfer, *image, dir.path()).outcome, TransferOutcome::Completed);
        const Bytes dump = readFile(dir / "testtxt.bin");
        ASSERT_EQ(dump.size(), 61312u);
        EXPECT_TRUE(std::equal(dump.begin(), dump.end(), image->begin()));
        EXPECT_EQ(dump[57344], sampleReply()[0]) << "the dump holds the reply the device sent";
    }
    {
        LinkFixture f;
        TempDir dir;
        writeFile(dir / "testtxt.bin", Bytes(70000, 0xEE));
        auto image = patternImage(2);
        runMeterDownload(f.transfer, *image, dir.path());
        const Bytes dump = readFile(dir / "testtxt.bin");
        ASSERT_EQ(dump.size(), 70000u) << "an existing file is not shortened";
        EXPECT_TRUE(std::equal(image->begin(), image->begin() + 61312, dump.begin()));
        EXPECT_EQ(dump[61312], 0xEE);
    }
}

TEST(MeterDownload, FailedDownloadWritesNoDump)
{
    LinkFixture f;
    TempDir dir;
    f.device.handshakeReply = {};
    auto image = patternImage(3);
    EXPECT_EQ(runMeterDownload(f.transfer, *image, dir.path()).outcome, TransferOutcome::TimedOut);
    EXPECT_FALSE(std::filesystem::exists(dir / "testtxt.bin"));
}

TEST(FinderDownload, SendsTheDeviceImageFileAfresh)
{
    LinkFixture f;
    TempDir dir;
    const auto fileImage = patternImage(4);
    writeFile(dir / "qkovl.dat", *fileImage);
    EXPECT_EQ(runFinderDownload(f.transfer, dir / "qkovl.dat").outcome, TransferOutcome::Completed);
    ASSERT_EQ(f.device.frames.size(), 453u);
    EXPECT_EQ(Bytes(f.device.frames[0].bytes.begin() + 3, f.device.frames[0].bytes.begin() + 131),
              Bytes(fileImage->begin(), fileImage->begin() + 128));
    const Bytes reply = sampleReply();
    EXPECT_EQ(Bytes(f.device.frames[448].bytes.begin() + 3, f.device.frames[448].bytes.begin() + 131),
              Bytes(reply.begin(), reply.begin() + 128));
    EXPECT_EQ(f.view.lastMessage(), " End ");
    EXPECT_EQ(readFile(dir / "qkovl.dat"), Bytes(fileImage->begin(), fileImage->end())) << "the file is only read";
}

TEST(FinderDownload, MissingOrShortImageFileSendsNothing)
{
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "Cannot download: qkovl.dat missing"},
        {63999, "Cannot download: qkovl.dat too short (63999 of 64000 bytes)"},
    };
    for (const auto& [size, message] : cases) {
        LinkFixture f;
        TempDir dir;
        if (size > 0)
            writeFile(dir / "qkovl.dat", Bytes(size, 0x11));
        EXPECT_EQ(runFinderDownload(f.transfer, dir / "qkovl.dat").outcome, TransferOutcome::NotStarted);
        EXPECT_EQ(f.view.messages, std::vector<std::string>{message});
        EXPECT_TRUE(f.sim.port.calls().empty());
    }
}
