// SPDX-License-Identifier: GPL-3.0-or-later
// Plans from the transponder tables: the tables read with the DVB library,
// the LNB types it offers, and each transponder turned into a plan channel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "messages/problem_message.h"
#include "channel_table.h"
#include "plan/satellites/satellite_channels.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::satellites;
using namespace toolbox::testing;

namespace {

SatelliteChannels channelsOf(const std::filesystem::path& file, const ChannelChoice& choice = {})
{
    const TableChannels table = tableChannels(file, std::nullopt, choice);
    EXPECT_FALSE(table.problem) << problemMessage(*table.problem);
    EXPECT_FALSE(table.needsPosition);
    return table.channels;
}

PlanChannel channel(std::string longitude, char hemisphere, std::string name, int frequency, char polarisation,
                    bool tone, int symbolRate, int lo)
{
    return {std::move(longitude), hemisphere, std::move(name), frequency, polarisation, tone, symbolRate, lo};
}

}  // namespace

// Every case worked by hand with the automatic LNB: EXTENDED (9750/10600,
// switch 11700, 10700..12750 MHz) for Ku, C-BAND (5150, 3700..4200) for C.
TEST(SatelliteChannels, EachTransponderBecomesTheRowWorkedByHand)
{
    TempDir dir;
    writeChannelTable(dir / "Testsat-13.0E", {
        {10719000, "VERTICAL", 27500000},              // low band
        {11699400, "HORIZONTAL", 22000499},            // 11699 MHz: still low
        {11700000, "HORIZONTAL", 29900000},            // the switch frequency itself: high
        {12692000, "VERTICAL", 27499600},              // high band, rate rounded up
        {11778000, "LEFT", 27500000, "Sky UK"},        // circular left as H; a named section
        {12012000, "RIGHT", 30000000},                 // circular right as V
        {3840000, "RIGHT", 4340000},                   // C band
        {12800000, "HORIZONTAL", 27500000},            // beyond the LNB's ranges
        {19776000, "LEFT", 15000000, "@ WildBlue"},    // Ka band: beyond too
        {12188000, "HORIZONTAL", 27500000, "channel 12188000"},  // named by its frequency: no name
        {12226000, "HORIZONTAL", 27500000, "Channel 4"},         // a name
    });
    const SatelliteChannels result = channelsOf(dir / "Testsat-13.0E");
    const std::vector<PlanChannel> expected = {
        channel("13.0", 'E', "Testsat 10719V", 10719, 'V', false, 27500, 9750),
        channel("13.0", 'E', "Testsat 11699H", 11699, 'H', false, 22000, 9750),
        channel("13.0", 'E', "Testsat 11700H", 11700, 'H', true, 29900, 10600),
        channel("13.0", 'E', "Testsat 12692V", 12692, 'V', true, 27500, 10600),
        channel("13.0", 'E', "Sky UK 11778H", 11778, 'H', true, 27500, 10600),
        channel("13.0", 'E', "Testsat 12012V", 12012, 'V', true, 30000, 10600),
        channel("13.0", 'E', "Testsat 3840V", 3840, 'V', false, 4340, 5150),
        channel("13.0", 'E', "Testsat 12188H", 12188, 'H', true, 27500, 10600),
        channel("13.0", 'E', "Channel 4 12226H", 12226, 'H', true, 27500, 10600),
    };
    EXPECT_EQ(result.channels, expected);
    EXPECT_EQ(result.leftOut.outsideLnb, 2);
    EXPECT_EQ(channelSummary("Testsat-13.0E", result),
              "Testsat-13.0E: 9 rows; left out: 2 outside the LNB's ranges");
}

TEST(SatelliteChannels, ChosenLnbAndBandDecideLoToneAndWhatIsLeftOut)
{
    TempDir dir;
    writeChannelTable(dir / "Testsat-30.0W", {{10719000, "VERTICAL", 27500000},
                                              {11700000, "HORIZONTAL", 29900000},
                                              {3840000, "RIGHT", 4340000}});
    struct Case {
        const char* lnb;
        Band band;
        std::vector<int> los;  // of the rows kept, in order
        std::vector<bool> tones;
        int outside;
        int otherBand;
    };
    const Case cases[] = {
        {"EXTENDED", Band::Both, {9750, 10600}, {false, true}, 1, 0},
        {"EXTENDED", Band::Low, {9750}, {false}, 1, 1},
        {"EXTENDED", Band::High, {10600}, {true}, 1, 1},
        // UNIVERSAL's ranges start at 10800; its low range ends at 11800, yet
        // 11700 is already high.
        {"universal", Band::Both, {10600}, {true}, 2, 0},
        {"C-BAND", Band::Both, {5150}, {false}, 2, 0},
        {"L10700", Band::Both, {}, {}, 3, 0},  // one oscillator for 11750..12750 only
        {"ENHANCED", Band::High, {}, {}, 1, 2},  // one oscillator: nothing in a high band
    };
    for (const Case& c : cases) {
        const auto lnb = findLnbType(c.lnb);
        ASSERT_TRUE(lnb) << c.lnb;
        const SatelliteChannels result = channelsOf(dir / "Testsat-30.0W", {lnb, c.band});
        std::vector<int> los;
        std::vector<bool> tones;
        for (const PlanChannel& kept : result.channels) {
            los.push_back(kept.lo);
            tones.push_back(kept.tone);
            EXPECT_EQ(kept.longitude, "30.0");
            EXPECT_EQ(kept.hemisphere, 'W');
        }
        EXPECT_EQ(los, c.los) << c.lnb;
        EXPECT_EQ(tones, c.tones) << c.lnb;
        EXPECT_EQ(result.leftOut.outsideLnb, c.outside) << c.lnb;
        EXPECT_EQ(result.leftOut.otherBand, c.otherBand) << c.lnb;
    }
}

TEST(SatelliteChannels, NamesKeepTheFrequencyAndShortenTheSatellite)
{
    const struct {
        const char* firstPart;
        int frequency;
        char polarisation;
        const char* name;
    } cases[] = {
        {"Hotbird", 10719, 'V', "Hotbird 10719V"},
        {"Very Long Satellite Name", 11778, 'V', "Very Long Sat 11778V"},  // 13 + 1 + 6 = 20
        {"Eutelsat 5 West B", 3840, 'H', "Eutelsat 5 Wes 3840H"},
        {"Eutelsat Hot Bird", 12012, 'H', "Eutelsat Hot 12012H"},  // the cut ends on a blank: dropped
        {"Sky M\xe9xico (HD)", 11170, 'H', "Sky Mxico HD 11170H"},   // characters outside the set go
        {"Canal+ France", 12728, 'V', "Canal France 12728V"},      // and leave no double blank
        {"@@@", 12000, 'V', "12000V"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transponderChannelName(c.firstPart, c.frequency, c.polarisation), c.name) << c.firstPart;
}

TEST(SatelliteChannels, TableNamesCarryThePositionAtTheirEnd)
{
    const struct {
        const char* table;
        const char* satellite;
        std::optional<OrbitalPosition> position;
    } cases[] = {
        {"Hotbird-13.0E", "Hotbird", OrbitalPosition{"13.0", 'E'}},
        {"AMC10_C-135.0W", "AMC10 C", OrbitalPosition{"135.0", 'W'}},
        {"Eutelsat5_5.0W", "Eutelsat5", OrbitalPosition{"5.0", 'W'}},
        {"Astra-2E-28.5E", "Astra-2E", OrbitalPosition{"28.5", 'E'}},
        {"my_dish.conf", "my dish.conf", std::nullopt},
        {"scan-13.0X", "scan-13.0X", std::nullopt},
    };
    for (const auto& c : cases) {
        const TableName name = splitTableName(c.table);
        EXPECT_EQ(name.satellite, c.satellite) << c.table;
        EXPECT_EQ(name.position, c.position) << c.table;
    }
    EXPECT_EQ(parseOrbitalPosition("13e"), (OrbitalPosition{"13", 'E'}));
    for (const char* wrong : {"", "E", "13", "1.3.0E", ".5E", "13.0N", "-13.0E"})
        EXPECT_FALSE(parseOrbitalPosition(wrong)) << wrong;
}

TEST(SatelliteChannels, OnlyLnbTypesWithAPlanLoAreOffered)
{
    std::vector<std::string> aliases;
    for (const LnbType& lnb : offeredLnbTypes())
        aliases.push_back(lnb.alias);
    // Two oscillators by polarisation (C-MULT, DISHPRO, STACKED-BRASILSAT) or
    // none at all (AMAZONAS, GVT-BRASILSAT) cannot be a plan's LO.
    for (const char* hidden : {"C-MULT", "DISHPRO", "STACKED-BRASILSAT", "AMAZONAS", "GVT-BRASILSAT"})
        EXPECT_EQ(std::count(aliases.begin(), aliases.end(), hidden), 0) << hidden;
    const auto extended = findLnbType("extended");
    ASSERT_TRUE(extended);
    EXPECT_EQ(extended->lowLo, 9750);
    EXPECT_EQ(extended->highLo, 10600);
    EXPECT_EQ(extended->switchFrequency, 11700);
    ASSERT_EQ(extended->ranges.size(), 2u);
    EXPECT_EQ(extended->ranges[1].high, 12750);
    EXPECT_FALSE(findLnbType("DISHPRO"));
}

TEST(SatelliteChannels, TablesAreListedWithPositionAndCountAndRefusedWhenMissing)
{
    TempDir dir;
    writeChannelTable(dir / "Hotbird-13.0E", lowBandEntries(3));
    writeChannelTable(dir / "Astra-19.2E", lowBandEntries(2));
    writeChannelTable(dir / "myscan", lowBandEntries(1));
    writeFile(dir / "notes.txt", std::vector<std::uint8_t>{'h', 'i', '\n'});

    const TableListing all = listTables(dir.path());
    ASSERT_FALSE(all.problem);
    ASSERT_EQ(all.tables.size(), 3u);  // the notes are no table
    EXPECT_EQ(all.tables[0].name, "Astra-19.2E");
    EXPECT_EQ(all.tables[0].transponders, 2);
    EXPECT_EQ(all.tables[1].name, "Hotbird-13.0E");
    EXPECT_EQ(all.tables[1].position, (OrbitalPosition{"13.0", 'E'}));
    EXPECT_FALSE(all.tables[2].position);

    const TableListing filtered = listTables(dir.path(), "hot");
    ASSERT_EQ(filtered.tables.size(), 1u);
    EXPECT_EQ(filtered.tables[0].transponders, 3);

    EXPECT_EQ(findTable(dir.path(), "Hotbird-13.0E").path, dir / "Hotbird-13.0E");
    // In any case, as the listing's search matches.
    EXPECT_EQ(findTable(dir.path(), "hotbird-13.0e").path, dir / "Hotbird-13.0E");
    EXPECT_EQ(findTable(dir.path(), (dir / "myscan").string()).path, dir / "myscan");
    EXPECT_TRUE(findTable(dir.path(), "Nosat-1.0E").problem);

    const std::filesystem::path missing = dir / "dvb-s";
    for (const auto& problem : {listTables(missing).problem, findTable(missing, "Hotbird-13.0E").problem}) {
        ASSERT_TRUE(problem);
        const std::string message = problemMessage(*problem);
        EXPECT_NE(message.find("dtv-scan-tables"), std::string::npos) << message;
    }
    EXPECT_FALSE(readTransponderTable(dir / "notes.txt").table);
    EXPECT_TRUE(tableChannels(dir / "notes.txt", std::nullopt, {}).problem);

    // A scan without a position in its name takes the one given.
    EXPECT_TRUE(tableChannels(dir / "myscan", std::nullopt, {}).needsPosition);
    const TableChannels scan = tableChannels(dir / "myscan", OrbitalPosition{"19.2", 'E'}, {});
    ASSERT_EQ(scan.channels.channels.size(), 1u);
    EXPECT_EQ(scan.channels.channels[0].longitude, "19.2");
    EXPECT_EQ(scan.channels.channels[0].name, "myscan 10700H");
    // A name's own position wins.
    EXPECT_EQ(tableChannels(dir / "Astra-19.2E", OrbitalPosition{"5.0", 'W'}, {}).channels.channels[0].longitude,
              "19.2");
}

// A table larger than any real one, a pipe in its place, or a folder of
// more files than any folder of tables is refused before it is parsed.
TEST(SatelliteChannels, TablesAreReadWithinTheirLimits)
{
    TempDir dir;
    writeChannelTable(dir / "Big-19.2E", lowBandEntries(1));
    std::filesystem::resize_file(dir / "Big-19.2E", MaxTableBytes + 1);
    ASSERT_EQ(mkfifo((dir / "Pipe-13.0E").c_str(), 0600), 0);
    EXPECT_EQ(problemMessage(*readTransponderTable(dir / "Big-19.2E").problem),
              "Cannot read " + (dir / "Big-19.2E").string() +
                  ": 1048577 bytes, more than the 1048576 a transponder table can take");
    EXPECT_EQ(problemMessage(*readTransponderTable(dir / "Pipe-13.0E").problem),
              "Cannot read " + (dir / "Pipe-13.0E").string() + ": not a regular file");

    TempDir crowded;
    for (int i = 0; i <= MaxTablesInFolder; ++i)
        writeFile(crowded / ("t" + std::to_string(i)).c_str(), std::vector<std::uint8_t>{});
    EXPECT_EQ(problemMessage(*listTables(crowded.path()).problem),
              crowded.path().string() + " holds more than 5000 files; a folder of transponder tables holds fewer");
}

TEST(SatelliteChannels, LimitRefusalSaysHowManyAndHowToGetFewer)
{
    EXPECT_FALSE(channelLimitRefusal(229, 229));
    EXPECT_EQ(problemMessage(*channelLimitRefusal(230, 229)),
              "The satellites give 230 channels; the plan holds at most 229: choose fewer satellites or one band");
}
