// SPDX-License-Identifier: GPL-3.0-or-later
// The port session, byte output, delays and receive handler on the simulated
// platform.
#include <gtest/gtest.h>

#include "link_fixture.h"

using namespace toolbox;
using namespace toolbox::testing;

TEST(PortSession, OpensTheChosenPort)
{
    // The fixture starts with COM1 on /dev/ttyS0 chosen.
    LinkFixture f;
    f.link.OpenUart();
    EXPECT_EQ(f.sim.port.settings().portName, "COM1");
    EXPECT_EQ(f.sim.port.settings().device, "/dev/ttyS0");

    // A choice whose name is its device path reports that path both as port name and as device.
    f.link.choosePort({"/dev/ttyUSB3", "/dev/ttyUSB3", ""});
    f.link.OpenUart();
    EXPECT_EQ(f.sim.port.settings().portName, "/dev/ttyUSB3");
    EXPECT_EQ(f.sim.port.settings().device, "/dev/ttyUSB3");
}

TEST(PortSession, OpenAppliesTheLineSettingsAndLightsTheLamp)
{
    LinkFixture f;
    f.link.OpenUart();
    const PortSettings& s = f.sim.port.settings();
    // The line settings are one string: speed, parity, data bits and stop bits.
    EXPECT_EQ(s.line, "38400,n,8,1");
    EXPECT_EQ(s.transmitBufferSize, 256);
    EXPECT_EQ(s.receiveBufferSize, 2048);
    EXPECT_TRUE(s.binaryInput);
    EXPECT_EQ(s.readLength, 0);
    EXPECT_EQ(s.receiveThreshold, 1);
    EXPECT_TRUE(f.sim.port.isOpen());
    EXPECT_TRUE(f.view.lampOpen);
    // Settings go in before the port opens; what waited before is thrown away.
    EXPECT_EQ(f.sim.port.calls(),
              (std::vector<std::string>{"configure", "discardOutput", "discardInput", "open", "readAll", "discardInput"}));
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(PortSession, ReopenClosesDiscardsInputAndResetsReceiveState)
{
    LinkFixture f;
    f.link.OpenUart();
    f.link.state.RxMode = 1;
    f.link.state.RxCount = 7;
    f.link.state.RxDone = true;

    f.link.OpenUart();
    EXPECT_TRUE(f.sim.port.isOpen());
    // The first six calls belong to the first open; what follows is the reopen, which starts with
    // close.
    const std::vector<std::string> calls(f.sim.port.calls().begin() + 6, f.sim.port.calls().end());
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "configure", "discardOutput", "discardInput", "open", "readAll", "discardInput"}));
    // Reopening resets the receive mode, the byte count and the done flag.
    EXPECT_EQ(f.link.state.RxMode, 0);
    EXPECT_EQ(f.link.state.RxCount, 0);
    EXPECT_FALSE(f.link.state.RxDone);
    EXPECT_TRUE(f.view.lampOpen);
}

TEST(PortSession, CloseTurnsTheLampRedOpenOrNot)
{
    LinkFixture f;
    // Closing a port that was never opened still turns the lamp red but makes no call on the port.
    f.link.CloseUart();
    EXPECT_EQ(f.view.lampHistory, std::vector<bool>{false});
    EXPECT_TRUE(f.sim.port.calls().empty());

    f.link.OpenUart();
    f.link.CloseUart();
    EXPECT_FALSE(f.sim.port.isOpen());
    EXPECT_FALSE(f.view.lampOpen);
}

TEST(PortSession, PortThatCannotOpenSaysWhyAndStaysRed)
{
    struct Case {
        std::string reason;
        OpenFailure kind;
        std::string message;
    };
    // The message depends on the failure kind: Other puts the reason after "Cannot open COM2
    // (/dev/ttyS1): ", while InUse drops the reason and says only that the port is in use.
    const Case cases[] = {
        {"Permission denied (add the user to the dialout group)", OpenFailure::Other,
         "Cannot open COM2 (/dev/ttyS1): Permission denied (add the user to the dialout group)"},
        // What the port says about its lock is no news to the user.
        {"Permission error while locking the device", OpenFailure::InUse, "COM2 (/dev/ttyS1) is in use by another program"},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        // Chooses COM2 as listed in the simulated port table.
        f.link.choosePort(*f.sim.ports.lookUp("COM2").port);
        f.sim.port.failOpenWith(c.reason, c.kind);
        f.link.OpenUart();
        EXPECT_FALSE(f.sim.port.isOpen());
        EXPECT_FALSE(f.view.lampOpen);
        EXPECT_EQ(f.view.messages, std::vector<std::string>{c.message});
    }
}

TEST(ByteOutput, EachSenderPutsExactlyOneByteOnTheLine)
{
    LinkFixture f;
    f.link.OpenUart();
    f.link.OUTCOM(255);
    f.link.OUTCOMf(0);
    EXPECT_EQ(f.sentBytes(), (Bytes{255, 0}));
}

TEST(ByteOutput, OutcomLetsPendingEventsRunOutcomfDoesNot)
{
    LinkFixture f;
    f.link.OpenUart();
    f.link.state.RxMode = 0;
    // The injected byte waits until events run; OUTCOMf sends without running them, so RxDone
    // stays false until OUTCOM lets the handler take the byte.
    f.sim.port.inject({6});
    f.link.OUTCOMf(1);
    EXPECT_FALSE(f.link.state.RxDone);
    f.link.OUTCOM(2);
    EXPECT_TRUE(f.link.state.RxDone);
    EXPECT_EQ(f.sim.clock.now(), 0) << "a tick pause must not take virtual time";
}

TEST(Delays, UserDelayEndsAtTheFirstTimer1Tick)
{
    // Each delay moves the clock exactly that many milliseconds and leaves Timer1 stopped and
    // DelayDone cleared.
    for (int delay : {5, 200, 500}) {
        LinkFixture f;
        f.link.UserDelay(delay);
        EXPECT_EQ(f.sim.clock.now(), ms(delay));
        EXPECT_FALSE(f.sim.timer1.isActive());
        EXPECT_FALSE(f.link.state.DelayDone);
    }
}

TEST(Delays, UserDelayLetsEventsRunWhileItWaits)
{
    LinkFixture f;
    f.link.OpenUart();
    // The byte arrives 2 ms into a 5 ms delay, and the handler stores it before the delay ends.
    f.sim.port.inject({0x15}, ms(2));
    f.link.UserDelay(5);
    EXPECT_EQ(f.link.state.RxData[0], "15");
}

TEST(Delays, UserDelayOfZeroOrLessReturnsAtOnce)
{
    for (int delay : {0, -5}) {
        LinkFixture f;
        f.link.UserDelay(delay);
        EXPECT_EQ(f.sim.clock.now(), 0);
        EXPECT_FALSE(f.sim.timer1.isActive());
    }
}

TEST(Delays, StrayTimeoutTickSetsTimedOutUntilTheNextArming)
{
    LinkFixture f;
    // Worked through: armed at 0 for 2000, the tick at 2000 ms sets TimedOut during the 2500 ms
    // delay; re-arming at 2500 clears it and restarts the period, so it is still false at 5499 ms
    // and true at 5500 ms.
    f.link.armTimeout(2000);
    f.link.UserDelay(2500);  // nobody waits for the reply: Timer2 ticks at 2000
    EXPECT_TRUE(f.link.state.TimedOut);
    EXPECT_TRUE(f.sim.timer2.isActive()) << "a tick does not stop its timer";

    f.link.armTimeout(3000);
    EXPECT_FALSE(f.link.state.TimedOut);
    f.link.UserDelay(2999);
    EXPECT_FALSE(f.link.state.TimedOut) << "arming restarts the period";
    f.link.UserDelay(1);
    EXPECT_TRUE(f.link.state.TimedOut);
    EXPECT_EQ(f.sim.clock.now(), ms(2500 + 3000));
}

// Receive handler -----------------------------------------------------------

struct ReceiveFixture : LinkFixture {
    // Every receive test starts with the port open and a counted reply of 512 bytes expected.
    ReceiveFixture()
    {
        link.OpenUart();
        link.state.RxMode = 1;
        link.state.RxExpected = 512;
    }
    // The bytes are injected together and pending events run, so the handler gets them as one
    // event.
    void arrive(const Bytes& bytes)
    {
        sim.port.inject(bytes);
        sim.events.runPending();
    }
};

// Byte i is (i + offset) cut to eight bits: pattern(112, 400) runs from 144 to 255.
Bytes pattern(int count, int offset = 0)
{
    Bytes bytes(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + offset);
    return bytes;
}

TEST(ReceiveHandler, CountedReplyCompletesOnlyWithItsLastByte)
{
    ReceiveFixture f;
    f.arrive(pattern(200));
    EXPECT_FALSE(f.link.state.RxDone);
    EXPECT_EQ(f.link.state.RxCount, 200);
    f.arrive(pattern(200, 200));
    EXPECT_FALSE(f.link.state.RxDone);
    // 200 + 200 + 112 = 512, so only this third event completes the reply, and RxCount goes back
    // to 0.
    f.arrive(pattern(112, 400));
    EXPECT_TRUE(f.link.state.RxDone);
    EXPECT_EQ(f.link.state.RxCount, 0);
    EXPECT_EQ(f.link.state.RxData[0], "00");
    EXPECT_EQ(f.link.state.RxData[255], "FF");
    EXPECT_EQ(f.link.state.RxData[256], "00");
    EXPECT_EQ(f.link.state.RxData[511], "FF");
}

TEST(ReceiveHandler, OversizedCountedEventIsStoredWhole)
{
    ReceiveFixture f;
    // 520 bytes in one event pass the 512 expected, yet every byte is stored and the entry after
    // the last stays empty.
    f.arrive(pattern(520));
    EXPECT_TRUE(f.link.state.RxDone);
    EXPECT_EQ(f.link.state.RxCount, 0);
    EXPECT_EQ(f.link.state.RxData[519], "07");  // 519 mod 256
    EXPECT_EQ(f.link.state.RxData[520], "");
}

TEST(ReceiveHandler, CountedReplyNeverWritesPast2049Entries)
{
    {
        ReceiveFixture f;
        f.arrive(pattern(2100, 1));  // entry 2048 holds the 2049th byte: 2049 mod 256 = 1
        EXPECT_TRUE(f.link.state.RxDone) << "the bytes beyond are dropped and the reply completes";
        EXPECT_EQ(f.link.state.RxData[2048], "01");
    }
    {
        ReceiveFixture f;
        f.link.state.RxExpected = 3000;  // more than RxData holds
        // 2000 + 999 = 2999 bytes, one short of 3000; the bytes past entry 2048 are not stored but
        // still count, so the single 0xEE completes the reply.
        f.arrive(pattern(2000));
        f.arrive(pattern(999, 2000));  // entry 2048 holds byte 2048: 2048 mod 256 = 0
        EXPECT_FALSE(f.link.state.RxDone);
        f.arrive({0xEE});
        EXPECT_TRUE(f.link.state.RxDone);
        EXPECT_EQ(f.link.state.RxData[2048], "00");
    }
}

TEST(ReceiveHandler, SingleReplyKeepsTheLastByteAndLogsEach)
{
    ReceiveFixture f;
    f.link.state.RxMode = 0;
    // In single mode both bytes go to the view's log, but RxData[0] keeps only the last one.
    f.arrive({0x15, 0x06});
    EXPECT_TRUE(f.link.state.RxDone);
    EXPECT_EQ(f.link.state.RxData[0], "06");
    EXPECT_EQ(f.view.logged, (Bytes{0x15, 0x06}));
}

TEST(ReceiveHandler, OtherEventsChangeNothing)
{
    ReceiveFixture f;
    f.link.state.RxMode = 0;
    // A line error sets nothing, stores nothing and leaves the port open.
    f.sim.port.raise(PortEvent::LineError);
    f.sim.events.runPending();
    EXPECT_FALSE(f.link.state.RxDone);
    EXPECT_EQ(f.link.state.RxData[0], "");
    EXPECT_TRUE(f.sim.port.isOpen());

    // An event that finds nothing waiting is no answer.
    f.sim.port.raise(PortEvent::Received);
    f.sim.events.runPending();
    EXPECT_FALSE(f.link.state.RxDone);
}
