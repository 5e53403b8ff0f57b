// SPDX-License-Identifier: GPL-3.0-or-later
// The C-source listing line and file both tools export.
#include <gtest/gtest.h>

#include <cstring>

#include "messages/problem_message.h"
#include "plan/c_source_line.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// Copies text to the front of a 20-byte field filled with spaces, with no terminating zero. For
// example, "SAT A1" gives 6 letters followed by 14 spaces.
std::array<std::uint8_t, 20> paddedName(const char* text)
{
    std::array<std::uint8_t, 20> name;
    name.fill(' ');
    std::memcpy(name.data(), text, std::strlen(text));
    return name;
}

// The baseline channel of the worked line; the other tests change one or two of its fields and
// compare the whole line.
StoredChannel exampleChannel()
{
    StoredChannel channel;
    channel.position = 192;
    channel.hemisphere = 'E';
    channel.name = paddedName("SAT A1");
    channel.frequency = 11494;
    channel.polarisation = 'H';
    channel.symbolRate = 27500;
    channel.lo = 9750;
    return channel;
}

// The position is left-aligned in a field that runs through its comma, the name is quoted at its
// full 20 bytes, and two 0xff columns follow. Then come the right-aligned frequency, polarisation,
// symbol rate and LO, and finally CR LF, for 76 bytes in all.
const std::string ExampleLine = "192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n";

// Turns the file's bytes into a string, so a mismatch prints as readable lines.
std::string text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(CSourceLine, WorkedExample)
{
    // The literal's own length is checked first, so an edited example that lost its width shows up
    // as such.
    ASSERT_EQ(ExampleLine.size(), 76u);
    EXPECT_EQ(cSourceLine(exampleChannel()), ExampleLine);
}

TEST(CSourceLine, FieldWidths)
{
    struct Case {
        unsigned position, frequency, symbolRate, lo;
        const char* expected;
    };
    // These are the edge values of each number field, and the width stays 76 bytes for all of
    // them. A symbol rate of 32768 + 22000 = 54768 is listed as 22000, and 65535 as 32767.
    const Case cases[] = {
        {0, 950, 0, 0, "0,      'E',\"SAT A1              \",  0xff, 0xff,   950, 'H',    0,     0, \r\n"},
        {32767, 10600, 12232, 5150,
         "32767,  'E',\"SAT A1              \",  0xff, 0xff, 10600, 'H',12232,  5150, \r\n"},
        // Bit 15 of the symbol rate is not listed.
        {65535, 65535, 65535, 65535,
         "65535,  'E',\"SAT A1              \",  0xff, 0xff, 65535, 'H',32767, 65535, \r\n"},
        {192, 11494, 32768 + 22000, 9750,
         "192,    'E',\"SAT A1              \",  0xff, 0xff, 11494, 'H',22000,  9750, \r\n"},
    };
    for (const Case& c : cases) {
        StoredChannel channel = exampleChannel();
        channel.position = c.position;
        channel.frequency = c.frequency;
        channel.symbolRate = c.symbolRate;
        channel.lo = c.lo;
        const std::string line = cSourceLine(channel);
        EXPECT_EQ(line, c.expected) << "position " << c.position;
        EXPECT_EQ(line.size(), 76u);
    }
}

TEST(CSourceLine, BytesWrittenAsTheyAre)
{
    StoredChannel channel = exampleChannel();
    channel.hemisphere = 'W';
    channel.polarisation = 'V';
    // A name byte above 0x7F and other hemisphere and polarisation letters are written unchanged,
    // with no escaping or quoting.
    channel.name = paddedName("ABC\xB0");
    EXPECT_EQ(cSourceLine(channel),
              "192,    'W',\"ABC\xB0                \",  0xff, 0xff, 11494, 'V',27500,  9750, \r\n");
}

TEST(CSourceFile, OneLinePerChannelReplacingAnEarlierFile)
{
    TempDir dir;
    const auto path = dir / "PagePlan.C";
    StoredChannel second = exampleChannel();
    second.position = 1300;
    second.hemisphere = 'W';
    const std::vector<StoredChannel> three = {exampleChannel(), second, exampleChannel()};
    // Three channels give 3 × 76 = 228 bytes, in the order given, with the repeated channel
    // written twice.
    ASSERT_TRUE(writeCSourceFile(path, three));
    EXPECT_EQ(text(readFile(path)),
              ExampleLine + "1300,   'W',\"SAT A1              \",  0xff, 0xff, 11494, 'H',27500,  9750, \r\n" +
                  ExampleLine);
    EXPECT_EQ(readFile(path).size(), 228u);

    // Writing one channel over the 228-byte file leaves exactly 76 bytes, so the earlier file is
    // replaced, not overwritten in place.
    ASSERT_TRUE(writeCSourceFile(path, std::span(three).first(1)));
    EXPECT_EQ(text(readFile(path)), ExampleLine) << "nothing of the longer file is left";

    // An empty list still succeeds and leaves an empty file.
    ASSERT_TRUE(writeCSourceFile(path, {}));
    EXPECT_EQ(readFile(path).size(), 0u);
}

TEST(CSourceFile, UnwritablePathGivesAMessage)
{
    TempDir dir;
    // The folder "missing" is never made, so the write fails, and the problem's message must still
    // name the file.
    const Result<> result = writeCSourceFile(dir / "missing" / "PagePlan.C", std::vector{exampleChannel()});
    ASSERT_FALSE(result);
    const std::string message = problemMessage(result.problem());
    EXPECT_NE(message.find("PagePlan.C"), std::string::npos) << message;
}
