/*
 * Checks that a TracedSerialPort placed between the simulated port and a SerialLink logs
 * configure, open, each write, each read and close in the order the link makes them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "link/port_trace.h"
#include "link_fixture.h"

using namespace toolbox;
using namespace toolbox::testing;

TEST(PortTrace, LogsSessionWritesAndReadsInOrder)
{
    ScriptedDevice device;
    device.handshakeReply = {0x21, 0x06};
    SimPlatform sim(&device);
    std::ostringstream log;
    TracedSerialPort traced(sim.port, log);
    RecordingView view;
    SerialLink link(Platform{traced, sim.timer1, sim.timer2, sim.counter, sim.events}, view);

    link.OpenUart();
    link.OUTCOM(100);  // the device answers at once
    link.OUTCOMf(0x01);
    link.OUTCOMf(0xFE);
    link.CloseUart();

    // Each entry starts on a new line with a time in seconds to six decimals, and the pattern
    // strips that prefix so the text can be compared; OUTCOM(100) shows as "> 64" and the scripted
    // reply as "< 21 06".
    const std::string withoutTimes = std::regex_replace(log.str(), std::regex(R"(\n +[0-9]+\.[0-9]{6} )"), "\n");
    EXPECT_EQ(withoutTimes, "\nconfigure COM1 = sim1 38400,n,8,1\nopen ok\n> 64 \n< 21 06 \n> 01 FE \nclose ");
}
