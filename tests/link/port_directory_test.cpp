// SPDX-License-Identifier: GPL-3.0-or-later
// What the port names stand for: the machine's ports as a test lists them.
#include <gtest/gtest.h>

#include "link/port_directory.h"
#include "sim/sim_serial_port_list.h"

using namespace toolbox;

namespace {

// Port entries as the list reports them: device path, description, and a flag that is set on the
// USB adapters and clear on the UARTs.
const SerialPortInfo Uart0{"/dev/ttyS0", "", false};
const SerialPortInfo Uart1{"/dev/ttyS1", "", false};
const SerialPortInfo Ftdi{"/dev/ttyUSB0", "FT232R USB UART", true};
const SerialPortInfo SecondFtdi{"/dev/ttyUSB1", "FT232R USB UART", true};
const SerialPortInfo Cdc{"/dev/ttyACM0", "USB Serial", true};
const SerialPortInfo Tenth{"/dev/ttyUSB10", "CP2102", true};

std::vector<std::string> labels(const PortDirectory& directory)
{
    std::vector<std::string> shown;
    for (const PortChoice& port : directory.chooserPorts())
        shown.push_back(port.label());
    return shown;
}

}  // namespace

TEST(PortDirectory, ComPortsCountAdaptersFirstThenUartsThenTheFallback)
{
    struct Case {
        const char* what;
        std::vector<SerialPortInfo> ports;
        std::vector<std::string> com1To4;
    };
    // With nothing listed, each COMn falls back to /dev/ttyS(n-1); listed adapters come first in a
    // stable order by device path, whatever the list's order; a fallback keeps its own number, so
    // COM3 is /dev/ttyS2 even though /dev/ttyS1 is unused.
    const Case cases[] = {
        {"no serial port", {}, {"COM1 (/dev/ttyS0)", "COM2 (/dev/ttyS1)", "COM3 (/dev/ttyS2)", "COM4 (/dev/ttyS3)"}},
        {"an adapter beside a UART",
         {Uart0, Ftdi},
         {"COM1 (/dev/ttyUSB0, FT232R USB UART)", "COM2 (/dev/ttyS0)", "COM3 (/dev/ttyS2)", "COM4 (/dev/ttyS3)"}},
        {"listed in any order, counted in a stable one",
         {Tenth, Uart1, SecondFtdi, Cdc, Ftdi, Uart0},
         {"COM1 (/dev/ttyACM0, USB Serial)", "COM2 (/dev/ttyUSB0, FT232R USB UART)",
          "COM3 (/dev/ttyUSB1, FT232R USB UART)", "COM4 (/dev/ttyUSB10, CP2102)"}},
    };
    for (const Case& c : cases) {
        SimSerialPortList list;
        list.list = c.ports;
        const std::vector<std::string> shown = labels(PortDirectory(list, {}));
        // The chooser offers eight COM names in every case.
        ASSERT_EQ(shown.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4), c.com1To4) << c.what;
    }
}

TEST(PortDirectory, AnOverrideTakesItsPortAndTheOthersCountOn)
{
    SimSerialPortList list;
    list.list = {Ftdi, Uart0};
    // Overrides map a COM number to a device path: COM2 shows a path the list doesn't know, bare,
    // COM1 and COM3 both show /dev/ttyUSB0, and COM4 keeps its /dev/ttyS3 fallback.
    const PortDirectory directory(list, {{2, "/tmp/devsim-link"}, {3, "/dev/ttyUSB0"}});
    const std::vector<std::string> shown = labels(directory);
    EXPECT_EQ(shown[0], "COM1 (/dev/ttyUSB0, FT232R USB UART)");
    EXPECT_EQ(shown[1], "COM2 (/tmp/devsim-link)");
    // An override naming a listed port shows what the list knows of it.
    EXPECT_EQ(shown[2], "COM3 (/dev/ttyUSB0, FT232R USB UART)");
    EXPECT_EQ(shown[3], "COM4 (/dev/ttyS3)");
}

TEST(PortDirectory, AnAdapterPluggedInLaterIsFoundAtTheNextLookUp)
{
    SimSerialPortList list;
    const PortDirectory directory(list, {});
    // lookUp asks the list again on each call, so the same directory resolves COM1 differently
    // once an adapter appears.
    EXPECT_EQ(directory.lookUp("COM1")->device, "/dev/ttyS0");
    list.list = {Ftdi};
    EXPECT_EQ(directory.lookUp("COM1")->label(), "COM1 (/dev/ttyUSB0, FT232R USB UART)");
}

TEST(PortDirectory, ATypedDeviceStandsForItselfAndOtherTextsAreRefused)
{
    SimSerialPortList list;
    list.list = {Ftdi};
    const PortDirectory directory(list, {});
    // A typed path stands for itself, with the list's description when it is listed; COM8 is the
    // last name and falls back to /dev/ttyS7.
    EXPECT_EQ(directory.lookUp("/dev/ttyUSB0")->label(), "/dev/ttyUSB0 (FT232R USB UART)");
    EXPECT_EQ(directory.lookUp("/dev/ttyS7")->label(), "/dev/ttyS7");
    EXPECT_EQ(directory.lookUp("COM8")->label(), "COM8 (/dev/ttyS7)");

    // Matching is exact: a change of case, surrounding spaces, COM0, COM9, a bare COM, empty text,
    // a bare device name and a lone slash all give NotAPort, with the typed text as its value.
    for (const char* text : {"COM9", "com3", " COM3", "COM3 ", "COM0", "COM", "", "ttyUSB0", "/"}) {
        const Result<PortChoice> lookup = directory.lookUp(text);
        ASSERT_FALSE(lookup) << '"' << text << '"';
        EXPECT_EQ(lookup.problem().kind, ProblemKind::NotAPort);
        EXPECT_EQ(lookup.problem().value, text);
    }
}
