// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt serial line on a pseudo-terminal whose device end the test holds:
// bytes both ways, deadlines, cancel from another thread, the device hanging
// up, and the ports that cannot be opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QSerialPort>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "devsim/pseudo_terminal.h"
#include "link/qt/qt_serial_line.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The pseudo-terminal's master end stands for the device, and the line opens on its slave end;
// `pty` is declared first, so it is built before `line` and destroyed after it.
class QtLineOnPty : public ::testing::Test {
protected:
    devsim::PseudoTerminal pty;
    QtSerialLine line;

    PortChoice port() const { return {"COM1", pty.slavePath(), ""}; }

    // The ASSERT only leaves this helper, so the callers below go on after a failed open but fail
    // the test with the problem's reason.
    void openLine()
    {
        const Result<> opened = line.open(port());
        ASSERT_TRUE(opened) << opened.problem().reason;
    }

    // What the device end receives, until `count` bytes or for `within`.
    Bytes deviceReceives(std::size_t count, Micros within = millis(2000))
    {
        Bytes bytes;
        // The deadline is on the line's own clock, so the time this helper waits matches the time
        // the line's own calls measure.
        const Micros deadline = line.now() + within;
        while (bytes.size() < count && line.now() < deadline) {
            // Waits at most 10 ms for input before each read, so the loop looks at the count and
            // the deadline often.
            pollfd master{pty.masterFd(), POLLIN, 0};
            ::poll(&master, 1, 10);
            std::uint8_t buffer[256];
            const ssize_t got = ::read(pty.masterFd(), buffer, sizeof buffer);
            if (got > 0)
                bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }

    void deviceSends(const Bytes& bytes)
    {
        // The whole buffer must go into the master end in one write, or the test stops.
        ASSERT_EQ(::write(pty.masterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Runs `action` on another thread after `delay`, and keeps when it ran.
    std::thread after(std::chrono::milliseconds delay, std::function<void()> action, Micros& ranAt)
    {
        // The thread holds `this` and `ranAt` by reference, so the caller must join it before
        // reading `ranAt` or leaving the test; `ranAt` is taken on the line's clock just before
        // `action` runs.
        return std::thread([=, this, &ranAt] {
            std::this_thread::sleep_for(delay);
            ranAt = line.now();
            action();
        });
    }
};

// A frame of every byte value, so nothing is translated on the way.
Bytes everyByteValue()
{
    // Holds the values 0 to 255 in order, 256 bytes.
    Bytes bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

TEST_F(QtLineOnPty, BytesGoBothWaysUntranslated)
{
    openLine();
    EXPECT_TRUE(line.isOpen());
    const Bytes all = everyByteValue();
    EXPECT_EQ(line.write(all), LineStatus::Ok);
    // The device end must get back all 256 bytes in the order they were written.
    EXPECT_EQ(deviceReceives(all.size()), all);

    deviceSends(all);
    Bytes received;
    const Micros deadline = line.now() + millis(2000);
    // A read may return only part of what was sent, so reads keep appending until all 256 bytes
    // are in or the deadline passes.
    while (received.size() < all.size() && line.now() < deadline)
        ASSERT_EQ(line.read(received, deadline), LineStatus::Ok);
    EXPECT_EQ(received, all);
}

TEST_F(QtLineOnPty, WhatTheDriverHadNoRoomForLeavesDuringTheWaitForTheAnswer)
{
    openLine();
    // Far more than the driver's buffers hold while the device reads nothing.
    const Bytes many(256 * 1024, 0x55);
    // The write reports Ok even though the driver cannot take all of it at once; what is left must
    // go out while the line waits in the read below.
    EXPECT_EQ(line.write(many), LineStatus::Ok);
    Micros answeredAt = 0;
    std::size_t deviceGot = 0;
    // The device starts reading 20 ms later, for up to 5 s, and answers 0x06 only after it has
    // every byte.
    std::thread device = after(std::chrono::milliseconds(20), [&] {
        deviceGot = deviceReceives(many.size(), millis(5000)).size();
        deviceSends({0x06});
    }, answeredAt);
    Bytes answer;
    // If the read did not keep pushing the pending output, the device would never get all the
    // bytes, would never answer, and this read would reach its 5 s deadline.
    EXPECT_EQ(line.read(answer, line.now() + millis(5000)), LineStatus::Ok);
    device.join();
    EXPECT_EQ(deviceGot, many.size());
    EXPECT_EQ(answer, Bytes{0x06});
}

TEST_F(QtLineOnPty, BytesThatArriveDuringASleepWaitForTheNextRead)
{
    openLine();
    Micros sentAt = 0;
    // The bytes arrive 20 ms into a 100 ms sleep; the sleep still returns Ok and the bytes are
    // kept for the read after it.
    std::thread device = after(std::chrono::milliseconds(20), [&] { deviceSends({0x06, 0x15}); }, sentAt);
    EXPECT_EQ(line.sleepUntil(line.now() + millis(100)), LineStatus::Ok);
    device.join();
    Bytes received;
    EXPECT_EQ(line.read(received, line.now()), LineStatus::Ok);  // a deadline already passed still takes them
    EXPECT_EQ(received, (Bytes{0x06, 0x15}));
}

TEST_F(QtLineOnPty, OpeningThrowsAwayWhatWaited)
{
    openLine();
    deviceSends({0x21, 0x22});
    // The second open throws away the 0x21 and 0x22 that were waiting, so the read finds nothing
    // within 50 ms.
    openLine();
    Bytes received;
    EXPECT_EQ(line.read(received, line.now() + millis(50)), LineStatus::Ok);
    EXPECT_TRUE(received.empty());
    deviceSends({0x23});
    // The pause gives 0x23 time to reach the line, so it is discardInput that removes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    line.discardInput();
    EXPECT_EQ(line.read(received, line.now() + millis(50)), LineStatus::Ok);
    EXPECT_TRUE(received.empty());
}

TEST_F(QtLineOnPty, WaitsEndAtTheirDeadlineWithNothing)
{
    openLine();
    // Both kinds of wait go through the same timing check; the read must also collect nothing.
    const std::pair<const char*, std::function<LineStatus(Micros)>> waits[] = {
        {"read", [&](Micros deadline) {
             Bytes received;
             const LineStatus status = line.read(received, deadline);
             EXPECT_TRUE(received.empty());
             return status;
         }},
        {"sleepUntil", [&](Micros deadline) { return line.sleepUntil(deadline); }},
    };
    for (const auto& [name, wait] : waits) {
        const Micros start = line.now();
        EXPECT_EQ(wait(start + millis(200)), LineStatus::Ok) << name;
        const Micros took = line.now() - start;
        std::printf("%s until a deadline 200 ms ahead took %.3f ms\n", name, static_cast<double>(took) / 1000.0);
        // A wait may not end before its deadline; the 700 ms bound leaves room for scheduling
        // delays, and the printed time shows the real figure.
        EXPECT_GE(took, millis(200)) << name;
        EXPECT_LT(took, millis(700)) << name;
    }
}

TEST_F(QtLineOnPty, CancelFromAnotherThreadEndsAWaitAtOnceAndEveryCallAfter)
{
    openLine();
    Micros cancelledAt = 0;
    // cancel() runs on another thread 100 ms into a read whose deadline is 10 s away.
    std::thread canceller = after(std::chrono::milliseconds(100), [&] { line.cancel(); }, cancelledAt);
    Bytes received;
    EXPECT_EQ(line.read(received, line.now() + millis(10'000)), LineStatus::Cancelled);
    const Micros returnedAt = line.now();
    canceller.join();
    std::printf("read returned %.3f ms after cancel()\n", static_cast<double>(returnedAt - cancelledAt) / 1000.0);
    // The read must return within 500 ms of the cancel, long before its own deadline.
    EXPECT_LT(returnedAt - cancelledAt, millis(500));

    // After the cancel, write, sleepUntil and read all return Cancelled, and the device end gets
    // nothing.
    EXPECT_EQ(line.write(Bytes{0x04}), LineStatus::Cancelled);
    EXPECT_EQ(line.sleepUntil(line.now() + millis(1000)), LineStatus::Cancelled);
    EXPECT_EQ(line.read(received, line.now() + millis(1000)), LineStatus::Cancelled);
    EXPECT_TRUE(deviceReceives(1, millis(100)).empty());
    line.close();
    // Even after close, a new open on the same line fails: closing does not undo the cancel.
    EXPECT_FALSE(line.open(port()));
    EXPECT_FALSE(line.isOpen());
}

TEST_F(QtLineOnPty, DeviceThatHangsUpLosesTheLine)
{
    openLine();
    // During a wait, whether it waits for input or not.
    Micros hungUpAt = 0;
    // The hang-up comes 50 ms into a 5 s sleep that does not wait for input; the sleep must report
    // Lost within 500 ms of it.
    std::thread device = after(std::chrono::milliseconds(50), [&] { pty.hangUp(); }, hungUpAt);
    EXPECT_EQ(line.sleepUntil(line.now() + millis(5000)), LineStatus::Lost);
    EXPECT_LT(line.now() - hungUpAt, millis(500));
    device.join();
    EXPECT_EQ(line.lostReason(), "the device hung up");

    // And for every call after.
    Bytes received;
    // The loss lasts: later reads and writes return Lost at once, with the same reason.
    EXPECT_EQ(line.read(received, line.now() + millis(5000)), LineStatus::Lost);
    EXPECT_EQ(line.write(Bytes{0x04}), LineStatus::Lost);
    EXPECT_EQ(line.lostReason(), "the device hung up");
}

// Between transfers the line's thread runs its event loop with the line
// open; a device that hangs up then must not keep that thread busy.
TEST_F(QtLineOnPty, LineLeftOpenInAnEventLoopIdlesWhenTheDeviceHangsUp)
{
    openLine();
    pty.hangUp();
    // Measures CPU time of this thread only, in microseconds, so the figure shows how busy the
    // event loop kept this thread.
    const auto cpuNow = [] {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return static_cast<Micros>(cpu.tv_sec) * 1'000'000 + cpu.tv_nsec / 1000;
    };
    const Micros cpuBefore = cpuNow();
    // Runs this thread's event loop for 300 ms; using less than 100 ms of CPU in that time means
    // the hang-up does not keep waking it.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const Micros cpu = cpuNow() - cpuBefore;
    std::printf("300 ms in the event loop after the hang-up took %.3f ms of CPU\n", static_cast<double>(cpu) / 1000.0);
    EXPECT_LT(cpu, millis(100));
    // Afterwards the line reports itself closed, yet a read still returns Lost with the hang-up as
    // its reason.
    EXPECT_FALSE(line.isOpen());
    Bytes received;
    EXPECT_EQ(line.read(received, line.now() + millis(1000)), LineStatus::Lost);
    EXPECT_EQ(line.lostReason(), "the device hung up");
}

TEST(QtSerialLine, DeviceThatHungUpBeforeACallLosesTheLine)
{
    // Each call gets its own pty, hung up right after open; it must return Lost within 500 ms
    // instead of waiting out its 5 s deadline.
    const std::pair<const char*, std::function<LineStatus(SerialLine&)>> calls[] = {
        {"read", [](SerialLine& line) {
             Bytes received;
             return line.read(received, line.now() + millis(5000));
         }},
        {"write", [](SerialLine& line) { return line.write(Bytes{0x64}); }},
    };
    for (const auto& [name, call] : calls) {
        devsim::PseudoTerminal pty;
        QtSerialLine line;
        ASSERT_TRUE(line.open({"COM1", pty.slavePath(), ""}));
        pty.hangUp();
        const Micros start = line.now();
        EXPECT_EQ(call(line), LineStatus::Lost) << name;
        EXPECT_LT(line.now() - start, millis(500)) << name;
        EXPECT_EQ(line.lostReason(), "the device hung up") << name;
    }
}

TEST_F(QtLineOnPty, FailedReadOnALineThatIsStillUpEndsNothing)
{
    openLine();
    // In canonical mode the end-of-file character makes the port's read
    // return nothing, while the line stays up.
    const auto setCanonical = [&](bool canonical) {
        termios settings{};
        ASSERT_EQ(tcgetattr(pty.masterFd(), &settings), 0);
        settings.c_lflag = canonical ? settings.c_lflag | ICANON : settings.c_lflag & ~ICANON;
        settings.c_cc[VEOF] = 0x04;
        ASSERT_EQ(tcsetattr(pty.masterFd(), TCSANOW, &settings), 0);
    };
    // With canonical mode set and 0x04 as the end-of-file character, the device's 0x04 makes the
    // port's read return nothing while the line stays up.
    setCanonical(true);
    deviceSends({0x04});
    Bytes received;
    // The empty read is no error: the read returns Ok with nothing after its 100 ms deadline.
    EXPECT_EQ(line.read(received, line.now() + millis(100)), LineStatus::Ok);
    EXPECT_TRUE(received.empty());

    // The next answer comes through as ever.
    setCanonical(false);
    deviceSends({0x06});
    EXPECT_EQ(line.read(received, line.now() + millis(2000)), LineStatus::Ok);
    EXPECT_EQ(received, Bytes{0x06});
    // The reason stays empty, so the empty read was not taken for a hang-up.
    EXPECT_TRUE(line.lostReason().empty());
}

TEST_F(QtLineOnPty, WorksOnAWorkerThreadWithoutQtWarnings)
{
    // Static because qInstallMessageHandler takes a plain function pointer, so the handler lambda
    // cannot capture; debug and info messages are ignored and every other kind is kept.
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.push_back(text.toStdString());
        });
    Bytes received;
    // The line is built, used and closed on the worker thread alone; `received` is written there
    // and is read only after the wait below.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QtSerialLine workerLine;
        if (!workerLine.open(port()))
            return;
        workerLine.write(Bytes{0x64});
        workerLine.read(received, workerLine.now() + millis(2000));
        workerLine.drain();
        workerLine.close();
    }));
    worker->start();
    // The main thread plays the device: it waits for the worker's 0x64, then answers 0x06.
    EXPECT_EQ(deviceReceives(1), Bytes{0x64});
    deviceSends({0x06});
    // The worker gets up to 5 s; the ASSERT stops the test before `received` is read while the
    // worker might still be writing it.
    ASSERT_TRUE(worker->wait(5000));
    qInstallMessageHandler(previous);
    EXPECT_EQ(received, Bytes{0x06});
    // The message with warnings.front() is built only when the check fails, and then the list
    // holds at least one entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A file this user may not open for writing: a file without permissions, or
// (for root, whom those do not stop) a read-only kernel attribute. Empty when
// there is none.
std::string fileTheUserMayNotOpen(const QTemporaryDir& dir)
{
    // A new empty file whose permissions are then all removed.
    const std::string locked = dir.filePath("locked").toStdString();
    writeFile(locked, Bytes{});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Only EACCES counts; any other error, such as a missing file, moves on to the next path, and
    // a path that opens is closed first.
    for (const std::string& path : {locked, std::string("/sys/kernel/uevent_seqnum")}) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 && errno == EACCES)
            return path;
        if (fd >= 0)
            ::close(fd);
    }
    return {};
}

TEST_F(QtLineOnPty, PortThatAnotherProgramHoldsIsInUse)
{
    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.slavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();

    // While another handle holds the pty, open must fail with PortInUse and leave the line closed.
    const Result<> opened = line.open(port());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.problem().kind, ProblemKind::PortInUse) << opened.problem().reason;
    EXPECT_FALSE(line.isOpen());

    other.close();
    // Once the other handle lets go, the same line object opens, so a failed open leaves the line
    // usable.
    openLine();
    EXPECT_TRUE(line.isOpen());
}

TEST(QtSerialLine, PortThatCannotOpenSaysWhyWithAHint)
{
    std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/ttyToolboxMissing", "No such file or directory (no such device: is the adapter plugged in?)"},
    };
    QTemporaryDir dir;
    const std::string denied = fileTheUserMayNotOpen(dir);
    // The permission case is added only when such a file exists; the missing-device case runs
    // first either way, and the skip is reported only after it.
    if (!denied.empty())
        cases.push_back({denied, "Permission denied (add the user to the dialout group)"});
    for (const auto& [device, reason] : cases) {
        QtSerialLine line;
        // A fresh line for each device; the reason must be the system's message followed by its
        // hint in brackets.
        const Result<> opened = line.open({"COM2", device, ""});
        ASSERT_FALSE(opened) << device;
        EXPECT_EQ(opened.problem().kind, ProblemKind::PortNotOpened) << device;
        EXPECT_EQ(opened.problem().reason, reason);
        EXPECT_FALSE(line.isOpen());
    }
    if (denied.empty())
        GTEST_SKIP() << "no file here that this user may not open: the permission case did not run";
}

}  // namespace
