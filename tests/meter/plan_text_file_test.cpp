// SPDX-License-Identifier: GPL-3.0-or-later
// The text plan file: "Load File" reading it into the grid, the editor's
// "Save" writing it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_size_limit.h"
#include "meter/plan_text_file.h"
#include "sample_meter_plan.h"
#include "problem_text.h"
#include "temp_dir.h"

using namespace toolbox::meter;

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// The header as the files hold it, without the space the editor writes after the last field; cases
// add " " or "\r\n" as they need.
const std::string Header = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO";

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // The string's bytes go to the file unchanged, so CR, LF and bytes above 127 reach it exactly
    // as given.
    writeFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string readText(const std::filesystem::path& path)
{
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> row(const PlanGrid& grid, int r)
{
    std::vector<std::string> cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells.push_back(grid.cell(r, c));
    return cells;
}

using Cells = std::vector<std::string>;

}  // namespace

TEST(PlanTextFile, LoadsEveryLineAsAGridRow)
{
    TempDir dir;
    // The text ends without CR LF after its last line, its third line is empty, and its fourth
    // line has only five fields.
    writeText(dir / "plan.txt", Header + "\r\n"
                                         "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
                                         "\r\n"
                                         "3,13,E,HB,10719\r\n"
                                         "4,0.8,W,T,10872,V,ON,25000,9750");
    std::vector<int> progress;
    const Result<PlanTextRead> read = readPlanTextFile(dir / "plan.txt", [&](int value) { progress.push_back(value); });
    ASSERT_EQ(messageOf(read), std::nullopt);
    // The empty line counts as a channel line because a channel line follows it: four lines after
    // the header.
    EXPECT_EQ(read->channelCount, 4);
    EXPECT_EQ(read->grid.rowCount(), 5);
    EXPECT_EQ(read->grid.columnCount(), 9);
    EXPECT_EQ(row(read->grid, 0), (Cells{"NO.", "Longitude", "W/E", "Name", "Freq", "H/V", "22K", "SR", "LO"}));
    EXPECT_EQ(row(read->grid, 1), (Cells{"1", "19.2", "E", "SAT A1", "11494", "H", "OFF", "27500", "9750"}));
    EXPECT_EQ(row(read->grid, 2), Cells(9)) << "an empty line is an empty row";
    // A short row is padded with empty cells out to the header's nine columns.
    EXPECT_EQ(row(read->grid, 3), (Cells{"3", "13", "E", "HB", "10719", "", "", "", ""}));
    EXPECT_EQ(row(read->grid, 4), (Cells{"4", "0.8", "W", "T", "10872", "V", "ON", "25000", "9750"}));
    // Progress is reported once a line, header included, so five lines give 1..5.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A plan of one channel and nearly a megabyte of empty lines (older saves
// wrote the grid's spare rows) loads as that one channel: no row a line.
TEST(PlanTextFile, EmptyLinesAfterTheLastChannelBecomeNoRows)
{
    TempDir dir;
    std::string text = Header + "\r\n1,19.2,E,SAT A1,11494,H,OFF,27500,9750";
    // 500000 CR LF pairs are a million bytes, which with the two short lines stays below the
    // 1048576-byte limit tested further down.
    for (int i = 0; i < 500000; ++i)
        text += "\r\n";
    // The last line holds commas alone, so its fields are all empty and it ends the empty tail
    // instead of adding a channel.
    text += ",,,,";
    writeText(dir / "plan.txt", text);
    const Result<PlanTextRead> read = readPlanTextFile(dir / "plan.txt");
    ASSERT_EQ(messageOf(read), std::nullopt);
    EXPECT_EQ(read->channelCount, 1);
    EXPECT_EQ(read->grid.rowCount(), 2);

    // Empty lines between channels count: this plan has more lines than any plan.
    writeText(dir / "plan.txt", Header + "\r\n1,19.2\r\n" + std::string(400, '\n') + "2,13");
    EXPECT_EQ(messageOf(readPlanTextFile(dir / "plan.txt")),
              "plan.txt has 402 channel lines; a plan holds at most 300");
}

TEST(PlanTextFile, LineEndsAndColumnCount)
{
    struct Case {
        const char* text;
        int rows, columns, channelCount;
        const char* lastCell;  // last column of the last row
    };
    // rows counts the header row; channelCount leaves out the header and any trailing rows that
    // are empty or hold only a number.
    const Case cases[] = {
        {"A,B\r\nx,y\r\n", 2, 2, 1, "y"},       // a final CR LF adds no row
        {"A,B\r\nx,y\r\n\r\n", 2, 2, 1, "y"},   // an empty last line is no row and no channel
        {"A,B\r\n1,\r\n2,y\r\n3,\r\n4\r\n", 3, 2, 2, "y"},  // rows of a number alone at the end are none either
        {"A,B\nx,y\n", 2, 2, 1, "y"},           // LF alone ends a line too
        {"A,B,C \r\nx,y,z ", 2, 3, 1, "z"},     // the editor's space after the last field
        {"A,B\r\nx,y  ", 2, 2, 1, "y "},        // only that one space
        {"1,19.2,E\r\n", 1, 3, 0, "E"},         // a lone line is the header
        {"\r\n", 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeText(dir / "plan.txt", c.text);
        const Result<PlanTextRead> read = readPlanTextFile(dir / "plan.txt");
        ASSERT_EQ(messageOf(read), std::nullopt) << c.text;
        EXPECT_EQ(read->grid.rowCount(), c.rows) << c.text;
        EXPECT_EQ(read->grid.columnCount(), c.columns) << c.text;
        EXPECT_EQ(read->channelCount, c.channelCount) << c.text;
        EXPECT_EQ(read->grid.cell(c.rows - 1, c.columns - 1), c.lastCell) << c.text;
    }
}

TEST(PlanTextFile, ProgressCountsLinesModulo100)
{
    TempDir dir;
    std::string text = Header;
    // 150 channel lines plus the header make 151 lines, so 151 progress calls.
    for (int i = 1; i <= 150; ++i)
        text += "\r\n" + std::to_string(i) + ",1,E,N,1,H,OFF,1,1";
    writeText(dir / "plan.txt", text);
    std::vector<int> progress;
    const Result<PlanTextRead> read = readPlanTextFile(dir / "plan.txt", [&](int value) { progress.push_back(value); });
    ASSERT_EQ(messageOf(read), std::nullopt);
    EXPECT_EQ(read->channelCount, 150);
    ASSERT_EQ(progress.size(), 151u);
    // Values run 1..99 and then wrap: the 100th line reports 0, and the 151st reports 151 mod 100
    // = 51.
    EXPECT_EQ(progress[98], 99);
    EXPECT_EQ(progress[99], 0);
    EXPECT_EQ(progress[100], 1);
    EXPECT_EQ(progress[150], 51);
}

TEST(PlanTextFile, RefusesWhatTheGridCannotHold)
{
    // The header and `channels` numbered nine-field lines, with no line end after the last one.
    const auto linesOf = [](int channels) {
        std::string text = Header;
        for (int i = 1; i <= channels; ++i)
            text += "\r\n" + std::to_string(i) + ",1,E,N,1,H,OFF,1,1";
        return text;
    };
    struct Case {
        std::string text;
        const char* message;
    };
    // Row numbers count from 1 after the header, so the ten-field seventh channel line is Row 7.
    const Case cases[] = {
        {"", "plan.txt is empty"},
        {linesOf(301), "plan.txt has 301 channel lines; a plan holds at most 300"},
        {linesOf(6) + "\r\n7,1,E,N,1,H,OFF,1,1,X", "Row 7 has 10 fields; the header line has 9"},
        {"A,B\r\n1,2,3", "Row 1 has 3 fields; the header line has 2"},
        {"\r\n1", "Row 1 has 1 field; the header line has 0"},
        // Every row would take the header's width: 100,000 fields a row.
        {std::string(99999, ',') + "\r\n1,2", "The header line has 100000 fields; a plan has at most 9"},
        {Header + ",X", "The header line has 10 fields; a plan has at most 9"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeText(dir / "plan.txt", c.text);
        EXPECT_EQ(messageOf(readPlanTextFile(dir / "plan.txt")), c.message);
    }

    TempDir dir;
    // 300 channel lines is the largest count taken, one below the 301 refused above.
    writeText(dir / "plan.txt", linesOf(300));
    EXPECT_EQ(readPlanTextFile(dir / "plan.txt")->channelCount, 300) << "300 channel lines fit";
    // Only the file name is checked in this message; the rest of its wording is not fixed by the
    // test.
    const auto missing = messageOf(readPlanTextFile(dir / "none.txt"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("none.txt"), std::string::npos) << *missing;
}

TEST(PlanTextFile, RefusesBeforeOpeningWhatIsNoPlanFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.txt");
    // A named pipe, a folder and a character device test that the kind of file is checked before
    // anything is read from it.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    // The header, CR LF and 1048576 spaces come to 1048619 bytes, over the limit, and the message
    // gives that size.
    writeText(dir / "large.txt", Header + "\r\n" + std::string(1024 * 1024, ' '));
    const std::filesystem::path zero = "/dev/zero";
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {
        {dir / "folder.txt", "not a regular file"},
        {dir / "pipe.txt", "not a regular file"},  // would wait for a writer forever
        {zero, "not a regular file"},              // would fill the memory
        {dir / "large.txt", std::to_string(Header.size() + 2 + 1024 * 1024) +
                                " bytes, more than the 1048576 a plan file can take"},
    };
    // Every message is "cannot read", the path as given, and the reason.
    for (const Case& c : cases)
        EXPECT_EQ(messageOf(readPlanTextFile(c.path)), "cannot read " + c.path.string() + ": " + c.reason);
}

TEST(PlanTextFile, SavesAnUntouchedNewPlan)
{
    TempDir dir;
    PlanGrid grid;
    // numberRows and writeHeaders give the grid the editor shows for a New plan; UntouchedPlanText
    // is what saving it must write.
    grid.numberRows();
    grid.writeHeaders();
    ASSERT_EQ(messageOf(writePlanTextFile(dir / "new.txt", grid)), std::nullopt);
    EXPECT_EQ(readText(dir / "new.txt"), UntouchedPlanText);

    // As older saves wrote it, it loads as a plan of no channels; its spare
    // numbered rows become no rows.
    writeText(dir / "old.txt", UntouchedPlanTextOfOldSaves);
    const Result<PlanTextRead> read = readPlanTextFile(dir / "old.txt");
    EXPECT_EQ(read->channelCount, 0);
    // Only the header row remains of the old save's numbered spare rows.
    EXPECT_EQ(read->grid.rowCount(), 1);
}

TEST(PlanTextFile, SavesNoEmptyRowsAfterTheLastChannel)
{
    TempDir dir;
    PlanGrid grid;
    // writeHeaders comes before numberRows here, and the saved header and numbers come out the
    // same as in the other order.
    grid.writeHeaders();
    grid.numberRows();
    grid.setCell(1, 1, "19.2");
    // Row 3's LO cell is the last cell with text, so the save ends after row 3 and writes none of
    // rows 4..39, though they are numbered.
    grid.setCell(3, 8, "9750");  // row 2 is empty but inside the plan
    ASSERT_EQ(messageOf(writePlanTextFile(dir / "plan.txt", grid)), std::nullopt);
    EXPECT_EQ(readText(dir / "plan.txt"), "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                          "1,19.2,,,,,,, \r\n"
                                          "2,,,,,,,, \r\n"
                                          "3,,,,,,,,9750 ");
    // Row 2 counts as a channel line because row 3 after it holds text.
    EXPECT_EQ(readPlanTextFile(dir / "plan.txt")->channelCount, 3);
}

TEST(PlanTextFile, SavedFileLoadsBackUnchanged)
{
    TempDir dir;
    // The middle line has no number and only empty fields, yet it sits between channels, so it
    // must load as a row and save back as it was.
    const std::string saved = Header + " \r\n"
                                       "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 \r\n"
                                       ",,,,,,,, \r\n"
                                       "3,13\xB0,E,N\xE4me \xB0,10719,V,ON,22000,9750 ";
    writeText(dir / "a.txt", saved);
    const Result<PlanTextRead> first = readPlanTextFile(dir / "a.txt");
    ASSERT_EQ(messageOf(first), std::nullopt);
    EXPECT_EQ(first->grid.cell(3, 3), "N\xE4me \xB0") << "Latin-1 bytes kept as they are";
    EXPECT_EQ(first->grid.cell(3, 8), "9750");

    ASSERT_EQ(messageOf(writePlanTextFile(dir / "b.txt", first->grid)), std::nullopt);
    // The trailing space, the CR LF between lines and the missing CR LF at the end must all come
    // back exactly as loaded.
    EXPECT_EQ(readText(dir / "b.txt"), saved) << "byte for byte";
    const Result<PlanTextRead> second = readPlanTextFile(dir / "b.txt");
    EXPECT_EQ(second->grid, first->grid);
    EXPECT_EQ(second->channelCount, 3);
}

TEST(PlanTextFile, SaveReplacesTheWholeFile)
{
    TempDir dir;
    // An old file far longer than the new text tests that the save leaves none of its bytes
    // behind.
    writeText(dir / "plan.txt", std::string(5000, 'x'));
    PlanGrid grid;
    grid.clear();
    grid.setColumnCount(2);
    grid.appendRow();
    grid.setCell(0, 0, "A");
    grid.setCell(0, 1, "B");
    ASSERT_EQ(messageOf(writePlanTextFile(dir / "plan.txt", grid)), std::nullopt);
    EXPECT_EQ(readText(dir / "plan.txt"), "A,B ");
    // A single entry in the folder means no other file stays beside the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left beside it";
}

TEST(PlanTextFile, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    const std::string old = Header + "\r\n1,19.2,E,SAT A1,11494,H,OFF,27500,9750";
    writeText(dir / "plan.txt", old);
    PlanGrid grid;
    grid.numberRows();
    grid.writeHeaders();
    std::optional<std::string> message;
    {
        // Writes are limited to 16 bytes while `full` is in scope, fewer than the new plan needs,
        // so the save fails part way.
        FileSizeLimit full(16);  // a full disk
        message = messageOf(writePlanTextFile(dir / "plan.txt", grid));
    }
    EXPECT_EQ(message, "cannot write " + (dir / "plan.txt").string() +
                           ": File too large; the earlier plan.txt is kept");
    // The old text is still in place and the folder holds one entry, so the failed save leaves
    // plan.txt as it was and no partial file beside it.
    EXPECT_EQ(readText(dir / "plan.txt"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left beside it";

    // A directory in the way of the save is not replaced.
    std::filesystem::create_directory(dir / "folder");
    writeText(dir / "folder" / "inside.txt", "kept");
    // Saving onto a directory fails, and the file inside it keeps its contents.
    EXPECT_TRUE(!writePlanTextFile(dir / "folder", PlanGrid()).ok());
    EXPECT_EQ(readText(dir / "folder" / "inside.txt"), "kept");
}

// A plan only its owner may read stays so; a linked plan stays a link to
// the file it names, which is not written through.
TEST(PlanTextFile, SaveKeepsTheModeAndNeverWritesThroughALink)
{
    TempDir dir;
    writeText(dir / "private.txt", "old");
    // The file is set to 0600 before the save, and the check after it needs the saved file to
    // carry that mode over.
    ASSERT_EQ(::chmod((dir / "private.txt").c_str(), 0600), 0);
    PlanGrid grid;
    grid.numberRows();
    grid.writeHeaders();
    ASSERT_EQ(messageOf(writePlanTextFile(dir / "private.txt", grid)), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat((dir / "private.txt").c_str(), &status), 0);
    // Only the permission bits are compared, not the file type bits of st_mode.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(readText(dir / "private.txt"), UntouchedPlanText);

    std::filesystem::create_symlink(dir / "private.txt", dir / "linked.txt");
    // The save refuses the link itself instead of following it, so private.txt keeps what the
    // first save wrote.
    EXPECT_EQ(messageOf(writePlanTextFile(dir / "linked.txt", PlanGrid())),
              "cannot write " + (dir / "linked.txt").string() + ": a symbolic link, which is not followed");
    EXPECT_EQ(readText(dir / "private.txt"), UntouchedPlanText);
}
