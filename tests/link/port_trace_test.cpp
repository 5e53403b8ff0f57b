// SPDX-License-Identifier: GPL-3.0-or-later
// The wire trace on the simulated platform, stamped with the virtual clock.
#include <gtest/gtest.h>

#include <fstream>

#include "link/port_trace.h"
#include "link_fixture.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// Reads the whole trace file back as text, so a check sees exactly what has reached the disk at
// that moment.
std::string readText(const std::filesystem::path& path)
{
    const Bytes bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(PortTrace, EveryCallIsALineOfItsOwnOnDiskAsItHappens)
{
    ScriptedDevice device;
    device.handshakeReply = {0x21, 0x06};
    SimPlatform sim(&device);
    sim.port.setByteTime(ByteTimeAt38400);
    TempDir dir;
    std::ofstream log(dir / "trace.txt");
    // The trace stamps each line with the simulated clock, turned from microseconds into seconds:
    // 780 µs prints as 0.000780.
    TracedSerialPort traced(sim.port, log, [&] { return static_cast<double>(sim.clock.now()) / 1e6; });
    RecordingView view;
    SerialLink link(Platform{traced, sim.timer1, sim.timer2, sim.counter, sim.events, sim.ports}, view);

    link.OpenUart();
    // The write line is stamped when the call is made, at 0.000000, while the answer's line
    // carries the time it comes back.
    link.OUTCOM(100);    // reaches the device at 260 µs; its answer is back at 780 µs
    link.UserDelay(5);
    link.OUTCOMf(0x01);  // each write its own line, also back to back
    link.OUTCOMf(0xFE);
    link.UserDelay(3000);
    link.OUTCOMf(0x00);

    // A program killed now would leave all of this behind.
    const std::string upToNow =
        "    0.000000 configure COM1 = /dev/ttyS0 38400,n,8,1\n"
        "    0.000000 open ok\n"
        "    0.000000 > 64\n"
        "    0.000780 < 21 06\n"
        "    0.005000 > 01\n"
        "    0.005000 > FE\n"
        "    3.005000 > 00\n";
    // The stream `log` is still open here, so every line above must already have been flushed to
    // the file.
    EXPECT_EQ(readText(dir / "trace.txt"), upToNow);

    // Unplugging raises the port-lost event, and running pending events lets the link react; the
    // trace then shows the event and the close, both at the time the last delay left the clock.
    sim.port.unplug();
    sim.events.runPending();
    EXPECT_EQ(readText(dir / "trace.txt"), upToNow +
                                               "    3.005000 event port lost: device disconnected\n"
                                               "    3.005000 close\n");
}

TEST(PortTrace, OpenFailureSaysWhetherThePortIsInUse)
{
    // Only the InUse kind puts "in use:" before the port's own reason; the Other kind prints the
    // reason alone.
    const std::pair<OpenFailure, const char*> cases[] = {
        {OpenFailure::Other, "    0.000000 open failed: No such file or directory\n"},
        {OpenFailure::InUse, "    0.000000 open failed: in use: No such file or directory\n"},
    };
    for (const auto& [kind, line] : cases) {
        // A fresh platform and log for each kind, so each case's log holds only its own line.
        SimPlatform sim;
        sim.port.failOpenWith("No such file or directory", kind);
        std::ostringstream log;
        TracedSerialPort traced(sim.port, log, [&] { return static_cast<double>(sim.clock.now()) / 1e6; });
        EXPECT_FALSE(traced.open());
        EXPECT_EQ(traced.openFailure(), kind);
        EXPECT_EQ(log.str(), line);
    }
}
