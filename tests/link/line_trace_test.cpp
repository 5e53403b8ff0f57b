// SPDX-License-Identifier: GPL-3.0-or-later
// The wire trace on the simulated line, stamped with the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "link/line_trace.h"
#include "sim/sim_serial_line.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

const PortChoice Com1{"COM1", "/dev/ttyS0", ""};

// Answers the start byte with two bytes and takes everything else silently.
class TwoByteAnswer : public DeviceSide {
public:
    Bytes onByte(std::uint8_t byte) override { return byte == 100 ? Bytes{0x21, 0x06} : Bytes{}; }
};

std::string readText(const std::filesystem::path& path)
{
    const Bytes bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

// A traced simulated line whose stamps are the virtual clock's seconds.
struct TracedSimLine {
    SimClock clock;
    TwoByteAnswer device;
    SimSerialLine sim{clock, &device};

    TracedSerialLine traced(std::ostream& log)
    {
        return TracedSerialLine(sim, log, [this] { return static_cast<double>(clock.now()) / 1e6; });
    }
};

TEST(LineTrace, EveryCallIsALineOfItsOwnOnDiskAsItHappens)
{
    TracedSimLine line;
    line.sim.setByteTime(ByteTimeAt38400);
    TempDir dir;
    std::ofstream log(dir / "trace.txt");
    TracedSerialLine traced = line.traced(log);

    ASSERT_TRUE(traced.open(Com1));
    const std::uint8_t start = 100;
    EXPECT_EQ(traced.write(std::span(&start, 1)), LineStatus::Ok);  // reaches the device at 260 µs
    Bytes answer;
    EXPECT_EQ(traced.read(answer, millis(2000)), LineStatus::Ok);   // back at 780 µs
    EXPECT_EQ(answer, (Bytes{0x21, 0x06}));
    EXPECT_EQ(traced.sleepUntil(millis(5)), LineStatus::Ok);
    EXPECT_EQ(traced.write(Bytes{0x01}), LineStatus::Ok);  // each write its own line, also back to back
    EXPECT_EQ(traced.write(Bytes{0xFE}), LineStatus::Ok);
    Bytes nothing;
    EXPECT_EQ(traced.read(nothing, millis(3005)), LineStatus::Ok);  // a time-out is no line
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(traced.write(Bytes{0x00}), LineStatus::Ok);

    // A program killed now would leave all of this behind.
    const std::string upToNow =
        "    0.000000 configure COM1 = /dev/ttyS0 38400,n,8,1\n"
        "    0.000000 open ok\n"
        "    0.000000 > 64\n"
        "    0.000780 < 21 06\n"
        "    0.005000 > 01\n"
        "    0.005000 > FE\n"
        "    3.005000 > 00\n";
    EXPECT_EQ(readText(dir / "trace.txt"), upToNow);

    // The loss is told once, by the first call that meets it.
    line.sim.unplug();
    EXPECT_EQ(traced.sleepUntil(millis(3010)), LineStatus::Lost);
    EXPECT_EQ(traced.write(Bytes{0x04}), LineStatus::Lost);
    traced.close();
    EXPECT_EQ(readText(dir / "trace.txt"), upToNow +
                                               "    3.005000 event port lost: device disconnected\n"
                                               "    3.005000 > 04\n"
                                               "    3.005000 close\n");
}

TEST(LineTrace, FailedWriteAndCancelAreEvents)
{
    TracedSimLine line;
    std::ostringstream log;
    TracedSerialLine traced = line.traced(log);

    EXPECT_EQ(traced.write(Bytes{0x64}), LineStatus::Lost);  // never opened
    ASSERT_TRUE(traced.open(Com1));
    traced.cancel();
    Bytes nothing;
    EXPECT_EQ(traced.read(nothing, millis(100)), LineStatus::Cancelled);
    EXPECT_EQ(traced.sleepUntil(millis(200)), LineStatus::Cancelled);
    traced.drain();
    traced.close();
    EXPECT_EQ(log.str(),
              "    0.000000 > 64\n"
              "    0.000000 event port lost: cannot send: port not open\n"
              "    0.000000 configure COM1 = /dev/ttyS0 38400,n,8,1\n"
              "    0.000000 open ok\n"
              "    0.000000 event cancelled\n"
              "    0.000000 drain\n"
              "    0.000000 close\n");
}

TEST(LineTrace, OpenFailureSaysWhetherThePortIsInUse)
{
    const std::pair<ProblemKind, const char*> cases[] = {
        {ProblemKind::PortNotOpened, "    0.000000 open failed: No such file or directory\n"},
        {ProblemKind::PortInUse, "    0.000000 open failed: in use: No such file or directory\n"},
    };
    for (const auto& [kind, failureLine] : cases) {
        TracedSimLine line;
        line.sim.failOpenWith("No such file or directory", kind);
        std::ostringstream log;
        TracedSerialLine traced = line.traced(log);
        const Result<> opened = traced.open(Com1);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.problem().kind, kind);
        EXPECT_EQ(log.str(), std::string("    0.000000 configure COM1 = /dev/ttyS0 38400,n,8,1\n") + failureLine);
    }
}

}  // namespace
