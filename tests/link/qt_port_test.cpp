// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt port's own failures, on a pseudo-terminal whose device end the test
// holds: a port in use, a port that cannot be opened, a failed read on a
// line that is still up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "devsim/pseudo_terminal.h"
#include "link/qt/qt_platform.h"
#include "link_fixture.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The Qt port on COM1, a pseudo-terminal whose device end the test holds.
class QtPortOnPty : public ::testing::Test {
protected:
    devsim::PseudoTerminal pty;
    QtPlatform qt;
    RecordingView view;
    SerialLink link{qt.platform(), view};

    QtPortOnPty() { link.choosePort({"COM1", pty.slavePath(), ""}); }

    // Runs the event loop until `done` holds or two seconds have passed.
    bool pumpUntil(const std::function<bool()>& done)
    {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(2000);
        while (!done() && limit.isActive())
            qt.events.waitForNext();
        return done();
    }
};

// A file this user may not open for writing: a file without permissions, or
// (for root, whom those do not stop) a read-only kernel attribute. Empty when
// there is none.
std::string fileTheUserMayNotOpen(const QTemporaryDir& dir)
{
    const std::string locked = dir.filePath("locked").toStdString();
    writeFile(locked, Bytes{});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    for (const std::string& path : {locked, std::string("/sys/kernel/uevent_seqnum")}) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 && errno == EACCES)
            return path;
        if (fd >= 0)
            ::close(fd);
    }
    return {};
}

TEST_F(QtPortOnPty, PortThatAnotherProgramHoldsIsInUse)
{
    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.slavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();

    link.OpenUart();
    EXPECT_FALSE(link.portIsOpen());
    EXPECT_FALSE(view.lampOpen);
    EXPECT_EQ(view.messages, std::vector<std::string>{"COM1 (" + pty.slavePath() + ") is in use by another program"});

    other.close();
    link.OpenUart();
    EXPECT_TRUE(link.portIsOpen());
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(QtPortOnPty, PortThatCannotOpenNamesItsWholeDeviceAndAHint)
{
    std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/ttyToolboxMissing",
         "Cannot open COM2 (/dev/ttyToolboxMissing): No such file or directory (no such device: is the adapter plugged in?)"},
    };
    QTemporaryDir dir;
    const std::string denied = fileTheUserMayNotOpen(dir);
    if (!denied.empty())
        cases.push_back({denied, "Cannot open COM2 (" + denied + "): Permission denied (add the user to the dialout group)"});
    for (const auto& [device, message] : cases) {
        link.choosePort({"COM2", device, ""});
        link.OpenUart();
        EXPECT_FALSE(link.portIsOpen());
        EXPECT_EQ(view.lastMessage(), message);
    }
    if (denied.empty())
        GTEST_SKIP() << "no file here that this user may not open: the permission case did not run";
}

TEST_F(QtPortOnPty, FailedReadOnALineThatIsStillUpEndsNothing)
{
    std::vector<PortEvent> events;
    qt.port.onEvent = [&, handler = qt.port.onEvent](PortEvent event) {
        events.push_back(event);
        handler(event);
    };
    link.OpenUart();
    ASSERT_TRUE(link.portIsOpen());
    link.state.RxMode = 0;

    // In canonical mode the end-of-file character makes the port's read
    // return nothing, while the line stays up.
    const auto setCanonical = [&](bool canonical) {
        termios settings{};
        ASSERT_EQ(tcgetattr(pty.masterFd(), &settings), 0);
        settings.c_lflag = canonical ? settings.c_lflag | ICANON : settings.c_lflag & ~ICANON;
        settings.c_cc[VEOF] = 0x04;
        ASSERT_EQ(tcsetattr(pty.masterFd(), TCSANOW, &settings), 0);
    };
    setCanonical(true);
    ASSERT_EQ(::write(pty.masterFd(), "\x04", 1), 1);
    // Qt 6.4 reports the empty read as a line error, Qt 6.8 reports nothing;
    // with either the port stays open and nothing is said.
    pumpUntil([&] { return !events.empty(); });
    for (const PortEvent event : events)
        EXPECT_EQ(event, PortEvent::LineError);
    EXPECT_TRUE(link.portIsOpen());
    EXPECT_TRUE(view.messages.empty()) << view.lastMessage();

    // The next answer comes through as ever.
    setCanonical(false);
    ASSERT_EQ(::write(pty.masterFd(), "\x06", 1), 1);
    EXPECT_TRUE(pumpUntil([&] { return link.state.RxDone; }));
    EXPECT_EQ(link.state.RxData[0], "06");
}

}  // namespace
