// SPDX-License-Identifier: GPL-3.0-or-later
// The devsim program and the demo image maker as processes, with the test as
// the tool on the other end of the pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "block_frame.h"
#include "devsim_run.h"
#include "meter/factory_image_file.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int ExitTimeoutMs = 5000;

// The tool's end of devsim's line, worked by hand: open, write, read, close.
class RawPort {
public:
    explicit RawPort(const QString& path) : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY)) {}
    ~RawPort() { close(); }
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool write(const Bytes& bytes) { return ::write(m_fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    // The next `count` bytes, or fewer when they do not come within a second.
    Bytes read(std::size_t count)
    {
        Bytes bytes;
        pollfd request{m_fd, POLLIN, 0};
        while (bytes.size() < count && poll(&request, 1, 1000) > 0) {
            std::uint8_t chunk[512];
            const ssize_t got = ::read(m_fd, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

private:
    int m_fd;
};

// A tool that gives up part-way (a time-out, a restore left unanswered)
// closes the port without the end byte: the transfer ends there, with a
// report, and devsim --once ends as after a finished transfer.
TEST(Devsim, ToolThatClosesThePortPartWayEndsTheTransfer)
{
    struct Case {
        int blocks;  // sent and acknowledged before the port is closed
        const char* outcome;
    };
    const Case cases[] = {
        {0, "left by the tool before block 1"},
        {2, "left by the tool after block 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        TempDir dir;
        DevsimRun devsim(dir.path());
        devsim.start({"--no-line-timing"});
        {
            // Opening and closing the port starts no transfer.
            RawPort idle(devsim.linkPath());
            ASSERT_TRUE(idle.isOpen());
        }
        EXPECT_FALSE(devsim.process().waitForExit(300)) << "devsim ended before any transfer";

        RawPort port(devsim.linkPath());
        ASSERT_TRUE(port.isOpen());
        ASSERT_TRUE(port.write({100}));
        ASSERT_EQ(port.read(512), devsimReply());
        for (int n = 1; n <= c.blocks; ++n) {
            ASSERT_TRUE(port.write(blockFrame(static_cast<std::uint8_t>(n), Bytes(128, static_cast<std::uint8_t>(n)))));
            ASSERT_EQ(port.read(1), Bytes{6}) << "block " << n;
        }
        port.close();

        EXPECT_TRUE(devsim.exited()) << devsim.output();
        const std::string report = devsim.report();
        EXPECT_TRUE(report.starts_with("transfer: " + std::string(c.outcome) + "\n")) << report;
        EXPECT_NE(report.find("blocks accepted: " + std::to_string(c.blocks) + "\n"), std::string::npos) << report;
        EXPECT_NE(devsim.output().find("devsim: transfer " + std::string(c.outcome) + ": "), std::string::npos)
            << devsim.output();
        EXPECT_TRUE(devsim.receivedNothing()) << "an image without its end byte";
    }
}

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

// --help is answered, and an unknown option is no file name: nothing is written.
TEST(MakeDemoFactoryImage, HelpAndUnknownOptionsWriteNoFile)
{
    QTemporaryDir dir;
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {{{"--help"}, 0}, {{"--bogus"}, 2}, {{"--finder", "--help"}, 2}};
    for (const auto& c : cases) {
        QProcess maker;
        maker.setWorkingDirectory(dir.path());
        maker.start(QStringLiteral(MAKE_DEMO_FACTORY_IMAGE_PATH), c.arguments);
        ASSERT_TRUE(maker.waitForFinished(ExitTimeoutMs));
        EXPECT_EQ(maker.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        const QByteArray said = c.status == 0 ? maker.readAllStandardOutput() : maker.readAllStandardError();
        EXPECT_TRUE(said.startsWith("usage: make-demo-factory-image [--finder] OUT\n")) << said.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
