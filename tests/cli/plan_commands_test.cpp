// SPDX-License-Identifier: GPL-3.0-or-later
// `toolbox plan`: plans made from transponder tables the tests write, for
// the meter (text plan, byte for byte) and the finder (workbook, read back by
// `toolbox finder`), the plans' limits, and plans turned into the other tool's.
#include <gtest/gtest.h>

#include "channel_table.h"
#include "temp_dir.h"
#include "toolbox_process.h"

using namespace toolbox::testing;

namespace {

std::string textOf(const std::filesystem::path& path)
{
    // The bytes are taken unchanged, so the CRLF ends and trailing spaces of the written plans are
    // compared exactly.
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A tables folder of two satellites and a scan without a position.
class PlanCommands : public ::testing::Test {
protected:
    TempDir dir;
    // The satellites' tables live in dvb-s, while myscan sits beside that folder.
    QString tables = path("dvb-s");

    void SetUp() override
    {
        std::filesystem::create_directory(dir / "dvb-s");
        // Frequencies are given in kHz and symbol rates in symbols per second. The expected plans
        // show them as MHz and kilosymbols, for example 10719000 as 10719 and 27500000 as 27500.
        // The fourth field names a channel.
        writeChannelTable(dir / "dvb-s" / "Testsat-13.0E", {{10719000, "VERTICAL", 27500000},
                                                            {11778000, "LEFT", 27500000, "Sky UK"}});
        writeChannelTable(dir / "dvb-s" / "Far_Sat-5.0W", {{12800000, "HORIZONTAL", 27500000},
                                                           {3840000, "RIGHT", 4340000}});
        // The name holds no position, so the tool cannot place this scan by itself.
        writeChannelTable(dir / "myscan", {{11494000, "HORIZONTAL", 22000000}});
    }

    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

}  // namespace

TEST_F(PlanCommands, FromSatellitesWritesTheMeterPlanAsTheEditorSavesIt)
{
    const Finished run = runToolbox({"plan", "from-satellites", "Testsat-13.0E", "Far_Sat-5.0W", "--tables", tables,
                                  "--out", path("plan.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each satellite reports its rows and what it left out. Here Far_Sat's 12800 MHz entry falls
    // outside the LNB's ranges.
    EXPECT_EQ(run.out, "Testsat-13.0E: 2 rows\n"
                       "Far_Sat-5.0W: 1 row; left out: 1 outside the LNB's ranges\n"
                       "Wrote " + (dir / "plan.txt").string() + ": 3 rows\n");
    // LEFT becomes H and RIGHT becomes V. 10719 is taken on LO 9750 with 22K OFF, 11778 on LO
    // 10600 with ON, and C-band 3840 on LO 5150. Unnamed rows get the satellite name, with its
    // underscore as a space, plus frequency and polarisation.
    EXPECT_EQ(textOf(dir / "plan.txt"), "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                        "1,13.0,E,Testsat 10719V,10719,V,OFF,27500,9750 \r\n"
                                        "2,13.0,E,Sky UK 11778H,11778,H,ON,27500,10600 \r\n"
                                        "3,5.0,W,Far Sat 3840V,3840,V,OFF,4340,5150 ");
}

TEST_F(PlanCommands, ScanWithoutPositionNeedsOne)
{
    const Finished refused = runToolbox({"plan", "from-satellites", path("myscan"), "--out", path("plan.txt")});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "myscan carries no position in its name: give it with --position, such as "
                           "--position 13.0E\n");
    // The refused run writes no plan.
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.txt"));

    const Finished run = runToolbox({"plan", "from-satellites", path("myscan"), "--position", "19.2E", "--band", "low",
                                  "--lnb", "universal", "--out", path("plan.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(textOf(dir / "plan.txt"), "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                        "1,19.2,E,myscan 11494H,11494,H,OFF,22000,9750 ");
}

TEST_F(PlanCommands, PlansBeyondTheToolsLimitsAreRefusedWithTheCount)
{
    const struct {
        int transponders;
        const char* out;
        int status;
        const char* refusal;
    } cases[] = {
        {230, "plan.txt", 3,
         "The satellites give 230 channels; the plan holds at most 229: choose fewer satellites or one band "
         "(--band low|high)\n"},
        {229, "plan.txt", 0, ""},
        {227, "Plan.xlsx", 3,
         "The satellites give 227 channels; the plan holds at most 226: choose fewer satellites or one band "
         "(--band low|high)\n"},
        {226, "Plan.xlsx", 0, ""},
    };
    for (const auto& c : cases) {
        // The Busy table is rewritten for each case, and any output left by the previous case is
        // removed, so the existence check sees only this run.
        writeChannelTable(dir / "dvb-s" / "Busy-1.0E", lowBandEntries(c.transponders));
        std::filesystem::remove(dir / c.out);
        const Finished run =
            runToolbox({"plan", "from-satellites", "Busy-1.0E", "--tables", tables, "--out", path(c.out)});
        EXPECT_EQ(run.status, c.status) << c.transponders << run.err;
        EXPECT_EQ(run.err, c.refusal);
        // The limit depends on the output kind: a .txt meter plan holds 229 and a .xlsx workbook
        // 226. A plan exactly at the limit is written.
        EXPECT_EQ(std::filesystem::exists(dir / c.out), c.status == 0) << c.transponders;
    }
    // The finder's own check takes the largest workbook.
    const Finished check = runToolbox({"finder", "check", path("Plan.xlsx")});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "Plan.xlsx: 226 entries, no faults\n");
}

// The workbook has no 22K: it comes back from each row's LO, so rows of both
// bands, the C band and a frequency sent on the other band's oscillator come
// back as they were.
TEST_F(PlanCommands, MeterPlanBecomesAWorkbookAndComesBackWith22KFromTheLo)
{
    const std::string meterPlan = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                  "1,13.0,E,Testsat 10719V,10719,V,OFF,27500,9750 \r\n"
                                  "2,13.0,E,Sky UK 11778H,11778,H,ON,27500,10600 \r\n"
                                  "3,5.0,W,Far Sat 3840V,3840,V,OFF,4340,5150 \r\n"
                                  "4,19.2,E,Low band on high,11494,H,ON,22000,10600 \r\n"
                                  "5,19.2,E,High band on low,11778,V,OFF,27500,9750 ";
    writeFile(dir / "plan.txt", std::vector<std::uint8_t>(meterPlan.begin(), meterPlan.end()));

    const Finished toWorkbook = runToolbox({"plan", "convert", path("plan.txt"), path("Plan.xlsx")});
    EXPECT_EQ(toWorkbook.status, 0) << toWorkbook.err;
    EXPECT_EQ(toWorkbook.out, "Wrote " + (dir / "Plan.xlsx").string() + ": 5 rows\n");
    // path("") names the temporary folder itself as the export target.
    const Finished export_ = runToolbox({"finder", "export-text", path("Plan.xlsx"), "--out", path("")});
    EXPECT_EQ(export_.status, 0) << export_.err;

    const Finished back = runToolbox({"plan", "convert", path("Plan.xlsx"), path("back.txt")});
    EXPECT_EQ(back.status, 0) << back.err;
    // The exact match shows that 22K is rebuilt from each row's LO: 10600 gives ON, while 9750 and
    // 5150 give OFF.
    EXPECT_EQ(textOf(dir / "back.txt"), meterPlan);

    // One oscillator: no 22K anywhere.
    const Finished single = runToolbox({"plan", "convert", path("Plan.xlsx"), path("single.txt"), "--lnb", "L10700"});
    EXPECT_EQ(single.status, 0) << single.err;
    // With the L10700 LNB every row gets OFF, even those on LO 10600, while the LO column is kept
    // as it was.
    EXPECT_EQ(textOf(dir / "single.txt"), "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                          "1,13.0,E,Testsat 10719V,10719,V,OFF,27500,9750 \r\n"
                                          "2,13.0,E,Sky UK 11778H,11778,H,OFF,27500,10600 \r\n"
                                          "3,5.0,W,Far Sat 3840V,3840,V,OFF,4340,5150 \r\n"
                                          "4,19.2,E,Low band on high,11494,H,OFF,22000,10600 \r\n"
                                          "5,19.2,E,High band on low,11778,V,OFF,27500,9750 ");
}

TEST_F(PlanCommands, TablesAndLnbTypesAreListed)
{
    const Finished satellites = runToolbox({"plan", "satellites", "--tables", tables});
    EXPECT_EQ(satellites.status, 0) << satellites.err;
    // The satellites are listed by name with their position and table entry count. Far_Sat counts
    // 2, although one entry is left out of plans. myscan, outside dvb-s, is not listed.
    EXPECT_EQ(satellites.out, "Far_Sat-5.0W   5.0W    2\n"
                              "Testsat-13.0E  13.0E   2\n");
    const Finished filtered = runToolbox({"plan", "satellites", "TEST", "--tables", tables});
    // The filter TEST matches Testsat, so matching here ignores letter case.
    EXPECT_EQ(filtered.out, "Testsat-13.0E  13.0E   2\n");

    const Finished lnbs = runToolbox({"plan", "lnbs"});
    EXPECT_EQ(lnbs.status, 0);
    EXPECT_TRUE(lnbs.out.starts_with("EXTENDED      LO 9750/10600, switch 11700   10700-11700 and 11700-12750 MHz "
                                     "  Astra 19.2E"))
        << lnbs.out;
    // DISHPRO is not offered, which matches its refusal as --lnb below.
    EXPECT_EQ(lnbs.out.find("DISHPRO"), std::string::npos);
}

TEST_F(PlanCommands, WrongWordsAreUsageErrorsAndMissingTablesNameThePackage)
{
    const QStringList wrong[] = {
        {"plan", "from-satellites", "--out", "plan.txt"},
        {"plan", "from-satellites", "Testsat-13.0E"},
        {"plan", "from-satellites", "Testsat-13.0E", "--out", "plan.csv"},
        {"plan", "from-satellites", "Testsat-13.0E", "--out", "plan.txt", "--band", "middle"},
        {"plan", "from-satellites", "Testsat-13.0E", "--out", "plan.txt", "--lnb", "DISHPRO"},
        {"plan", "from-satellites", "Testsat-13.0E", "--out", "plan.txt", "--position", "13N"},
        {"plan", "convert", "a.txt", "b.txt"},
        {"plan", "convert", "a.txt"},
        {"plan", "lnbs", "extra"},
        {"plan", "sort"},
    };
    for (const QStringList& arguments : wrong) {
        const Finished run = runToolbox(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString() << ": " << run.err;
    }

    const Finished missing = runToolbox({"plan", "from-satellites", "Hotbird-13.0E", "--tables", path("none"), "--out",
                                      path("plan.txt")});
    EXPECT_EQ(missing.status, 3);
    // A missing tables folder is status 3, not a usage error, and the message names the package
    // that provides the tables.
    EXPECT_NE(missing.err.find("install the package dtv-scan-tables"), std::string::npos) << missing.err;
    const Finished unknown =
        runToolbox({"plan", "from-satellites", "Nosat-1.0E", "--tables", tables, "--out", path("plan.txt")});
    // An unknown satellite in an existing folder is also status 3.
    EXPECT_EQ(unknown.status, 3);
}

// Convert names what was converted, not satellites, and writes nothing.
TEST_F(PlanCommands, ConvertRefusesAPlanBeyondEitherToolsLimitWithItsCount)
{
    const struct {
        int channels;
        const char* refusal;
    } cases[] = {
        {230, "The plan has 230 channels; the meter holds 229\n"},
        {227, "The plan has 227 channels; the finder holds 226\n"},
    };
    for (const auto& c : cases) {
        std::string text = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n";
        for (int row = 1; row <= c.channels; ++row)
            text += std::to_string(row) + ",13.0,E,SAT,11000,V,OFF,27500,9750 \r\n";
        writeFile(dir / "long.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
        const Finished run = runToolbox({"plan", "convert", path("long.txt"), path("long.xlsx")});
        EXPECT_EQ(run.status, 3) << c.channels;
        EXPECT_EQ(run.err, c.refusal);
        EXPECT_FALSE(std::filesystem::exists(dir / "long.xlsx"));
    }
}
