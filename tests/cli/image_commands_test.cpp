// SPDX-License-Identifier: GPL-3.0-or-later
// `toolbox plan from-image` and `toolbox plan show`: device images holding
// hand-worked records written as either tool's plan and made into the same
// records again by the tools' own commands, images refused with status 3 and
// nothing written, and plans printed as a table and as CSV.
#include <gtest/gtest.h>

#include "device_image_samples.h"
#include "temp_dir.h"
#include "toolbox_process.h"

using namespace toolbox::testing;

namespace {

std::string textOf(const std::filesystem::path& path)
{
    // The bytes are taken unchanged, so the CRLF line ends and trailing spaces of the plans can be
    // compared exactly.
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Each test gets a fresh temporary folder, so files written by one test never reach another.
class ImageCommands : public ::testing::Test {
protected:
    TempDir dir;

    // The native path is given as a QString because runToolbox takes its arguments as a
    // QStringList.
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
    QString written(const char* name, const Bytes& bytes) const
    {
        writeFile(dir / name, bytes);
        return path(name);
    }
};

}  // namespace

TEST_F(ImageCommands, AMeterImagesPlanIsWrittenAsTheEditorSavesItAndBuildsTheSameRecords)
{
    // This is a factory file holding the four sample records.
    const QString factory = written("Tv3ovl.dll", meterFactoryFileHolding(meterRecords(), 4));
    const Finished run = runToolbox({"plan", "from-image", factory, "--out", path("plan.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The report names the written plan, its row count and the image it came from.
    EXPECT_EQ(run.out, "Wrote " + (dir / "plan.txt").string() + ": 4 rows from " + factory.toStdString() + "\n");
    EXPECT_EQ(textOf(dir / "plan.txt"), MeterRecordsPlanText);

    // The plan built on the same factory file is the image it came from.
    std::filesystem::create_directory(dir / "built");
    // The plan is built back onto the same factory file. The saved temp.dat must equal the saved
    // image of the same four records, byte for byte.
    const Finished built = runToolbox({"meter", "save-bin", path("plan.txt"), "--factory", factory, "--out",
                                       path("built")});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(readFile(dir / "built" / "temp.dat"), meterSavedImageHolding(meterRecords(), 4));
}

TEST_F(ImageCommands, AFinderImagesPlanIsWrittenAsAWorkbookThatSavesTheSameRecords)
{
    const QString records = written("Plan.bin", finderRecords());
    const Finished run = runToolbox({"plan", "from-image", records, "--out", path("Plan.xlsx")});
    EXPECT_EQ(run.status, 0) << run.err;

    std::filesystem::create_directory(dir / "saved");
    // The finder round trip goes records, then workbook, then records again, and must give back
    // the identical Plan.bin.
    const Finished saved = runToolbox({"finder", "save-bin", path("Plan.xlsx"), "--out", path("saved")});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(readFile(dir / "saved" / "Plan.bin"), finderRecords());

    // As a meter plan, 22K follows the LO (9750 is no high band's).
    const QString image = written("qkovl.dat", finderImageHolding(finderRecords()));
    const Finished meter = runToolbox({"plan", "from-image", image, "--out", path("plan.txt")});
    EXPECT_EQ(meter.status, 0) << meter.err;
    // Each line ends in a space before CRLF, and the last line has neither.
    EXPECT_EQ(textOf(dir / "plan.txt"), "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                        "1,19.2,E,TEST,11778,V,OFF,27500,9750 \r\n"
                                        "2,3276.7,W,Hot-Bird 13.0/b 9xyz,32767,H,OFF,65535,65535 ");
}

TEST_F(ImageCommands, ARefusedImageSaysWhyAndWritesNothing)
{
    Bytes badSlot = meterRecords();
    // Byte 23 of the first record is corrupted, which the expected message reports as slot 1.
    badSlot[23] = 0x5A;
    Bytes cut = meterFactoryFileHolding(meterRecords(), 4);
    // The file is one byte short of 64000, so its size matches none of the image sizes the refusal
    // lists.
    cut.resize(64000 - 1);
    const struct {
        const char* name;
        Bytes file;
        QStringList options;
        std::string message;  // after the file's path
    } cases[] = {
        {"Tv3ovl.dll", meterFactoryFileHolding(badSlot, 4), {},
         ", slot 1: byte 23 is 0x5A, a channel record has 0xFF there"},
        {"temp.dat", meterSavedImageHolding(meterRecords(), 230), {},
         ": the count field says 230 channels; the meter holds 229"},
        {"Tv3ovl.dll", cut, {},
         " is not a device image: it has 63999 bytes, while Tv3ovl.dll has 64128, testtxt.bin 61312, temp.dat "
         "60000, qkovl.dat 64000 and Plan.bin whole 32-byte records (at most 9600 bytes)"},
        {"Tv3ovl.dll", cut, {"--kind", "meter-factory"},
         " is cut short: it has 63999 bytes, a meter factory file has 64128"},
        {"Plan.bin", finderRecords() + Bytes(5, 0), {"--kind", "finder-records"},
         " is cut short: it has 69 bytes, not whole 32-byte records"},
    };
    for (const auto& c : cases) {
        const QString image = written(c.name, c.file);
        // An existing plan is written first, so the check proves that a refused run leaves it
        // untouched rather than merely not creating it.
        writeFile(dir / "plan.txt", text("kept"));
        const Finished run =
            runToolbox(QStringList{"plan", "from-image", image, "--out", path("plan.txt")} + c.options);
        EXPECT_EQ(run.status, 3) << c.message;
        EXPECT_EQ(run.err, image.toStdString() + c.message + "\n");
        EXPECT_EQ(textOf(dir / "plan.txt"), "kept") << c.message;

        // show must refuse every case with the very same error and print nothing to stdout.
        const Finished shown = runToolbox(QStringList{"plan", "show", image} + c.options);
        EXPECT_EQ(shown.status, 3) << c.message;
        EXPECT_EQ(shown.err, run.err);
        EXPECT_EQ(shown.out, "");
    }
}

TEST_F(ImageCommands, WrongCommandLinesAreUsageErrors)
{
    const QString image = written("temp.dat", meterSavedImageHolding(meterRecords(), 4));
    const struct {
        QStringList arguments;
        std::string firstLine;
    } cases[] = {
        {{"plan", "from-image", image, "--out", path("plan.txt"), "--kind", "meter"},
         "toolbox plan from-image: --kind takes meter-factory, meter-image, finder-image or finder-records, not "
         "'meter'"},
        {{"plan", "from-image", image, "--out", path("plan.csv")},
         "toolbox plan from-image: --out names a meter plan (.txt) or a finder workbook (.xlsx)"},
        {{"plan", "from-image", image}, "toolbox plan from-image: name the plan to write (--out FILE.txt or --out "
                                        "FILE.xlsx)"},
        {{"plan", "show"}, "toolbox plan show: name the plan (FILE)"},
    };
    for (const auto& c : cases) {
        const Finished run = runToolbox(c.arguments);
        EXPECT_EQ(run.status, 2) << c.firstLine;
        // Only the first line of stderr is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
    // No usage error may create the plan, not even the first case, which names a valid output.
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.txt"));
}

TEST_F(ImageCommands, ShowPrintsAnyPlanAsATableOrAsCsv)
{
    const QString image = written("temp.dat", meterSavedImageHolding(meterRecords(), 4));
    const Finished table = runToolbox({"plan", "show", image});
    EXPECT_EQ(table.status, 0) << table.err;
    // Numbers are right-aligned, text is left-aligned, and a count line closes the table.
    EXPECT_EQ(table.out, "NO.  Longitude  W/E  Name                   Freq  H/V  22K     SR     LO\n"
                         "  1       19.2  E    SAT A1                11494  H    OFF  27500   9750\n"
                         "  2       13.0  E    HOT BIRD 13C          11723  V    ON   29900  10600\n"
                         "  3       30.0  W    Hispasat 1C           12000  H    OFF  27500  10750\n"
                         "  4     3276.7  W    Hot-Bird 13.0/b 9xyz  65535  V    ON   65535  65535\n"
                         "4 channels\n");

    // The text plan made from it prints the same.
    ASSERT_EQ(runToolbox({"plan", "from-image", image, "--out", path("plan.txt")}).status, 0);
    EXPECT_EQ(runToolbox({"plan", "show", path("plan.txt")}).out, table.out);

    const Finished csv = runToolbox({"plan", "show", "--csv", written("Plan.bin", finderRecords())});
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The 22K fields are empty here, while from-image fills OFF for the same records when writing
    // a meter plan.
    EXPECT_EQ(csv.out, "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\n"
                       "1,19.2,E,TEST,11778,V,,27500,9750\n"
                       "2,3276.7,W,Hot-Bird 13.0/b 9xyz,32767,H,,65535,65535\n");
}
