// The demo image maker as a process.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "meter/factory_image_file.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int ExitTimeoutMs = 5000;

TEST(MakeDemoFactoryImage, WritesARecognisablyFakeFactoryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.dll");
    QProcess maker;
    maker.start(QStringLiteral(MAKE_DEMO_FACTORY_IMAGE_PATH), {path});
    ASSERT_TRUE(maker.waitForFinished(ExitTimeoutMs));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    const Bytes file = readFile(path.toStdString());
    ASSERT_EQ(file.size(), 64128u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 20), "SYNTHETIC DEMO IMAGE");
    EXPECT_EQ(meter::FactoryImageFile(path.toStdString()).versionReadout(), "Ver:DE4000000001");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.dll"});
}

TEST(MakeDemoFactoryImage, WritesARecognisablyFakeFinderImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("qkovl.dat");
    QProcess maker;
    maker.start(QStringLiteral(MAKE_DEMO_FACTORY_IMAGE_PATH), {"--finder", path});
    ASSERT_TRUE(maker.waitForFinished(ExitTimeoutMs));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    const Bytes file = readFile(path.toStdString());
    ASSERT_EQ(file.size(), 64000u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 20), "SYNTHETIC DEMO IMAGE");
    EXPECT_EQ(file[128], std::uint8_t(128 * 13 + 1));  // offset o holds o * 13 + o / 128
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"qkovl.dat"});
}

}  // namespace
