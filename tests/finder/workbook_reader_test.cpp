// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks read by the reader program in a process of its own: the answer
// form both sides keep, the plans it gives (the same as reading in this
// process), and every way the reader can fail, each ending in a message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "problem_text.h"
#include "fake_sheet.h"
#include "finder/finder_problems.h"
#include "finder/plan_import.h"
#include "finder/reader_exchange.h"
#include "finder/workbook/ods_table_scan.h"
#include "finder/workbook/workbook_import.h"
#include "finder_fixtures.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

// A reader program of a few shell lines, for the ways a reader can end.
WorkbookReader scriptReader(const TempDir& dir, const std::string& lines,
                            std::chrono::milliseconds timeLimit = std::chrono::milliseconds(15000))
{
    const std::filesystem::path program = dir / "reader";
    const std::string script = "#!/bin/sh\n" + lines + "\n";
    writeFile(program, std::vector<std::uint8_t>(script.begin(), script.end()));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return {program, timeLimit};
}

// The shell lines of a reader's refusal whose reason is the shell variable
// `name`: a failure of its own, said in its own words.
std::string refusalSaying(const std::string& name)
{
    return "printf 'toolbox-sheet-cells 1\\nR WorkbookReaderFailed " +
           std::to_string(static_cast<int>(ReaderFailure::Thrown)) + " 0 0 0 0 0\\nV 0 \\nW %d %s\\nend\\n' ${#" +
           name + "} \"$" + name + "\"";
}

// The reason the reader's refusal carried.
std::string reasonOf(const Result<>& imported)
{
    return imported ? std::string("(imported)") : imported.problem().reason;
}

// Where the answer breaks its form, or -1 when it keeps it.
long long malformedAt(std::string_view text)
{
    const auto answer = readReaderAnswer(text);
    if (answer)
        return -1;
    EXPECT_EQ(answer.problem().kind, ProblemKind::WorkbookReaderFailed);
    EXPECT_EQ(answer.problem().code, static_cast<int>(ReaderFailure::AnswerMalformed));
    return answer.problem().count;
}

}  // namespace

TEST(ReaderAnswer, WritesTheCellsUpToTheRowThatEndsThePlan)
{
    FakeSheet sheet;
    sheet.cells[{1, 1}] = std::string("NO.");
    sheet.setRow(2, {19.2, std::string("E"), std::string("A b"), 11778.0, std::string("V"), 27500.0, 9750.0});
    sheet.setRow(3, {-0.5, std::string(""), std::string("x\ny")});
    sheet.cells[{4, 3}] = std::string("E");  // column B empty: the plan ends here
    sheet.cells[{5, 2}] = 1.0;               // never read
    sheet.cells[{2, 9}] = 1.0;               // column I: never read
    OpenedPlanSheet opened{std::make_unique<FakeSheet>(sheet), std::nullopt};
    EXPECT_EQ(writeReaderAnswer(opened), "toolbox-sheet-cells 1\n"
                                         "T 1 1 3 NO.\n"
                                         "N 2 2 19.2\n"
                                         "T 2 3 1 E\n"
                                         "T 2 4 3 A b\n"
                                         "N 2 5 11778\n"
                                         "T 2 6 1 V\n"
                                         "N 2 7 27500\n"
                                         "N 2 8 9750\n"
                                         "N 3 2 -0.5\n"
                                         "T 3 3 0 \n"
                                         "T 3 4 3 x\ny\n"
                                         "T 4 3 1 E\n"
                                         "E 2\n"
                                         "end\n");
    // A refusal goes as its kind and facts, without the workbook's name.
    Problem notOpened = problemOf(ProblemKind::WorkbookNotOpened, "x.xls");
    notOpened.reason = "no such file";
    EXPECT_EQ(writeReaderAnswer({nullptr, notOpened}),
              "toolbox-sheet-cells 1\nR WorkbookNotOpened 0 0 0 0 0 0\nV 0 \nW 12 no such file\nend\n");
    Problem cell = problemOf(ProblemKind::WorkbookCellWithoutValue, "x.xls");
    cell.code = static_cast<int>(CellWithoutValue::FormulaError);
    cell.row = 4;
    cell.column = 3;
    cell.value = "#N/A";
    EXPECT_EQ(writeReaderAnswer({nullptr, cell}),
              "toolbox-sheet-cells 1\nR WorkbookCellWithoutValue 1 4 3 0 0 0\nV 4 #N/A\nW 0 \nend\n");
}

// However long the sheet's plan or its texts, the answer holds rows 1 to
// 228 (the title, the finder's 226 entries and one more) and texts of at
// most 512 bytes, and says how many entries the whole plan has.
TEST(ReaderAnswer, StaysSmallWhateverTheSheet)
{
    FakeSheet sheet;
    for (int row = 2; row <= 100001; ++row)
        sheet.cells[{row, 2}] = 1.0;
    sheet.cells[{3, 4}] = std::string(5000, 'n');
    const std::string answer = writeReaderAnswer({std::make_unique<FakeSheet>(sheet), std::nullopt});
    EXPECT_NE(answer.find("N 228 2 1\nE 100000\nend\n"), std::string::npos);
    EXPECT_EQ(answer.find("N 229 "), std::string::npos);
    EXPECT_NE(answer.find("T 3 4 512 " + std::string(512, 'n') + "\n"), std::string::npos);

    const auto read = readReaderAnswer(answer);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read->sheet);
    EXPECT_EQ(planEntryCount(*read->sheet), 100000);
    EXPECT_EQ(messageOf(entryCountFault(planEntryCount(*read->sheet))),
              "The plan has 100000 entries; the finder holds 226");
}

TEST(ReaderAnswer, ReadsWhatItsFormHolds)
{
    const auto answer = readReaderAnswer("toolbox-sheet-cells 1\n"
                                                 "N 2 2 19.2\n"
                                                 "T 2 4 4 A\nb \n"
                                                 "N 3 8 1e3\n"
                                                 "E 2\n"
                                                 "end\n");
    ASSERT_TRUE(answer.ok());
    ASSERT_TRUE(answer->sheet);
    const PlanSheet& sheet = *answer->sheet;
    EXPECT_EQ(sheet.cell(2, 2), SheetCell(19.2));
    EXPECT_EQ(sheet.cell(2, 4), SheetCell(std::string("A\nb ")));
    EXPECT_EQ(sheet.cell(3, 8), SheetCell(1000.0));
    for (const auto& [row, column] : {std::pair{2, 3}, {1, 1}, {4, 2}, {3, 9}, {0, 2}, {70000, 2}})
        EXPECT_EQ(sheet.cell(row, column), SheetCell()) << row << " " << column;

    const auto refused = readReaderAnswer("toolbox-sheet-cells 1\nR WorkbookCellWithoutValue 1 4 3 0 5 7\n"
                                          "V 4 #N/A\nW 5 no \n!\nend\n");
    ASSERT_TRUE(refused.ok());
    EXPECT_FALSE(refused->sheet);
    ASSERT_TRUE(refused->problem);
    const Problem& refusal = *refused->problem;
    EXPECT_EQ(refusal.kind, ProblemKind::WorkbookCellWithoutValue);
    EXPECT_EQ(refusal.code, static_cast<int>(CellWithoutValue::FormulaError));
    EXPECT_EQ(std::pair(refusal.row, refusal.column), std::pair(4, 3));
    EXPECT_EQ(std::pair(refusal.count, refusal.limit), std::pair(5LL, 7LL));
    EXPECT_EQ(refusal.value, "#N/A");
    EXPECT_EQ(refusal.reason, "no \n!");

    const auto empty = readReaderAnswer("toolbox-sheet-cells 1\nE 1\nend\n");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->sheet);
}

TEST(ReaderAnswer, RefusesAnythingOutOfForm)
{
    const std::string head = "toolbox-sheet-cells 1\n";
    const std::string refusal = "R WorkbookWithoutPlanSheet 0 0 0 0 0 0\nV 0 \nW 0 \n";
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"toolbox-sheet-cells 2\nend\n", 0},
        {head, head.size()},                                         // cut off before its end
        {head + "E 1\nend\nend\n", head.size() + 8},                 // more after the end
        {head + "N 2 2 1\n", head.size() + 8},                       // no end
        {head + "N 2 2 1\nend\n", head.size() + 8},                  // no count of entries
        {head + "E 0\nend\n", head.size() + 3},                      // a plan has row 2 at least
        {head + "N 2 2 1\nN 2 2 2\nE 1\nend\n", head.size() + 14},   // the same cell twice
        {head + "N 3 2 1\nN 2 2 2\nE 1\nend\n", head.size() + 14},   // out of order
        {head + "N 2 9 1\nE 1\nend\n", head.size() + 2 + 2},         // column I
        {head + "N 0 2 1\nE 1\nend\n", head.size() + 3},             // row 0
        {head + "N 229 2 1\nE 1\nend\n", head.size() + 2},           // beyond the rows sent
        {head + "N -2 2 1\nE 1\nend\n", head.size() + 2},
        {head + "N 2 2 nan\nE 1\nend\n", head.size() + 6},
        {head + "N 2 2 1e999\nE 1\nend\n", head.size() + 6},
        {head + "N 2 2 1x\nE 1\nend\n", head.size() + 6},
        {head + "N 2 2 \nE 1\nend\n", head.size() + 6},
        {head + "T 2 2 50 abc\nE 1\nend\n", head.size() + 9},        // shorter than it says
        {head + "T 2 2 5 abc\nE 1\nend\n", head.size() + 13},
        {head + "T 2 2 513 " + std::string(513, 'a') + "\nE 1\nend\n", head.size() + 6},  // longer than any text sent
        {head + "T 2 2 99999999999999999999 a\nE 1\nend\n", head.size() + 6},
        {head + refusal + "N 2 2 1\nend\n", head.size() + refusal.size()},  // cells after a refusal
        {head + "R 3 abc\nend\n", head.size() + 2},                 // a refusal as a sentence
        {head + "R NoSuchKind 0 0 0 0 0 0\nV 0 \nW 0 \nend\n", head.size() + 2},
        {head + "R PlanTooManyEntries 0 0 0 0 240 226\nV 0 \nW 0 \nend\n", head.size() + 2},  // not a reader's
        {head + "R WorkbookWithoutPlanSheet 1 0 0 0 0 0\nV 0 \nW 0 \nend\n", head.size() + 27},  // it has no cases
        {head + "R NotAWorkbook 4 0 0 0 0 0\nV 0 \nW 0 \nend\n", head.size() + 15},             // beyond its cases
        {head + "R WorkbookCellWithoutValue 1 4 9 0 0 0\nV 0 \nW 0 \nend\n", head.size() + 31},  // column I
        {head + "R WorkbookReaderFailed 10 0 0 -1 0 0\nV 0 \nW 0 \nend\n", head.size() + 30},
        {head + "R WorkbookNotOpened 0 0 0 0 0 0\nW 0 \nend\n", head.size() + 32},             // no value
        {head + "X 2 2 1\nE 1\nend\n", head.size()},
        {head + "N  2 2 1\nE 1\nend\n", head.size() + 2},
    };
    for (const auto& [text, at] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(malformedAt(text), static_cast<long long>(at));
    }
}

// Every fixture gives through the reader what it gives read in this process:
// the same plan, or the same message.
TEST(WorkbookReader, GivesThePlanAsReadInThisProcess)
{
    for (const auto& file : std::filesystem::directory_iterator(Fixtures)) {
        const std::string extension = file.path().extension().string();
        if (extension != ".xls" && extension != ".xlsx" && extension != ".ods")
            continue;
        SCOPED_TRACE(file.path().filename());
        FinderPlan here;
        FinderPlan apart;
        apart.channels.resize(5);  // an earlier plan
        EXPECT_EQ(messageOf(importPlanWorkbook(BuiltReader, file.path(), apart)),
                  messageOf(importPlanWorkbookInProcess(file.path(), here)));
        EXPECT_EQ(apart.channels.size(), here.channels.size());
        EXPECT_EQ(listing(apart), listing(here));
    }
}

// Workbooks fuzzing found that crash FreeXL (a read past a buffer in its
// text conversion, a heap buffer overflow and a bad pointer in freexl_open),
// fail an assertion in liborcus (its column-width tree, its .ods styles) or
// make liborcus allocate what a zip entry claims: each ends in a refusal, the process that
// reads them in its limits.
TEST(WorkbookReader, WorkbooksThatCrashOrExhaustTheLibrariesAreRefused)
{
    for (const auto& file : std::filesystem::directory_iterator(FUZZ_FIXTURES_DIR)) {
        SCOPED_TRACE(file.path().filename());
        FinderPlan plan;
        plan.channels.resize(5);
        const std::optional<std::string> message = messageOf(importPlanWorkbook(BuiltReader, file.path(), plan));
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->starts_with("Cannot open " + file.path().string() + ": ") ||
                    message->starts_with("Cannot import " + file.path().string() + ": "))
            << *message;
        EXPECT_EQ(plan.channels.size(), 0u);
    }
}

// liborcus's parser looks at the byte after the XML it is given: the table
// scan hands it text with its terminating zero, so a broken table is refused
// without a read past the content (AddressSanitizer sees one).
TEST(OdsTableScan, ReadsNoByteBeyondTheTableXml)
{
    const std::vector<std::uint8_t> bytes = readFile(FUZZ_FIXTURES_DIR "/orcus_parser_reads_past_the_content.ods");
    ASSERT_FALSE(bytes.empty());
    const std::string content(bytes.begin(), bytes.end());
    EXPECT_THROW(scanOdsTable(content, "Sheet1"), std::exception);
}

TEST(WorkbookReader, RefusesWhatIsNoWorkbookFileBeforeStartingTheReader)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.xls");
    ASSERT_EQ(mkfifo((dir / "pipe.xls").c_str(), 0600), 0);
    writeFile(dir / "large.xls", std::vector<std::uint8_t>{1});
    std::filesystem::resize_file(dir / "large.xls", 16 * 1024 * 1024 + 1);
    // A reader that would hang: it is never started.
    const WorkbookReader reader = scriptReader(dir, "sleep 10", std::chrono::milliseconds(100));
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir / "none.xls", "no such file"},
        {dir / "folder.xls", "not a regular file"},
        {dir / "pipe.xls", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "large.xls", "16777217 bytes, more than the 16777216 a plan workbook can take"},
    };
    for (const auto& [workbook, reason] : cases) {
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanWorkbook(reader, workbook, plan)), "Cannot open " + workbook.string() + ": " + reason);
    }
}

TEST(WorkbookReader, AReaderThatFailsEndsInAMessage)
{
    struct Case {
        const char* lines;
        std::string reason;
    };
    const Case cases[] = {
        {"kill -SEGV $$", "the reader stopped on signal 11, Segmentation fault"},
        {"kill -ABRT $$", "the reader stopped on signal 6, Aborted"},
        {"kill -XCPU $$", "the reader used more than 10 s of processor time"},
        {"printf 'toolbox-sheet-cells 1\\nend\\n'; exit 3", "the reader ended with status 3"},
        {"sleep 10", "the reader took longer than 1000 ms"},
        {"printf 'toolbox-sheet-cells 1\\nend\\n'; exec >&-; sleep 10", "the reader took longer than 1000 ms"},
        {"printf 'toolbox-sheet-cells 1\\nN 2 2'", "the reader's answer breaks its form at byte 27"},
        {"head -c 2000000 /dev/zero", "the reader's answer is larger than 1048576 bytes"},
    };
    TempDir dir;
    const std::filesystem::path workbook = Fixtures / "row2_only.xls";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        FinderPlan plan;
        plan.channels.resize(5);
        EXPECT_EQ(messageOf(importPlanWorkbook(scriptReader(dir, c.lines, std::chrono::milliseconds(1000)), workbook, plan)),
                  "Cannot import " + workbook.string() + ": the workbook cannot be read (" + c.reason + ")");
        EXPECT_EQ(plan.channels.size(), 0u);
    }

    const std::pair<std::filesystem::path, std::string> programs[] = {
        {dir / "no-reader", "No such file or directory"},
        {dir.path(), "not an executable file"},
    };
    for (const auto& [program, reason] : programs) {
        FinderPlan plan;
        EXPECT_EQ(messageOf(importPlanWorkbook(WorkbookReader{program}, workbook, plan)),
                  "Cannot import " + workbook.string() + ": the workbook cannot be read (its reader " +
                      program.string() + " cannot be started: " + reason + ")");
    }
}

// With SIGCHLD ignored (inherited from whoever started the tool) the kernel
// reaps the reader unasked: a reader that answered and then crashed must
// not pass for one that ended well.
TEST(WorkbookReader, AReaderWhoseEndIsUnknownIsAFailure)
{
    TempDir dir;
    const WorkbookReader reader = scriptReader(dir, "printf 'toolbox-sheet-cells 1\\nend\\n'; kill -SEGV $$");
    const auto before = std::signal(SIGCHLD, SIG_IGN);
    FinderPlan plan;
    const auto message = messageOf(importPlanWorkbook(reader, Fixtures / "row2_only.xls", plan));
    std::signal(SIGCHLD, before);
    EXPECT_EQ(message, "Cannot import " + (Fixtures / "row2_only.xls").string() +
                           ": the workbook cannot be read (the reader's end cannot be known: No child processes)");
}

// The reader is handed the bytes the tool read, on its standard input: it
// never opens the workbook's name, which may name another file by then.
TEST(WorkbookReader, IsHandedTheBytesReadNotTheName)
{
    TempDir dir;
    const WorkbookReader reader =
        scriptReader(dir, "n=\"$(cat | wc -c) $(test -f /proc/self/fd/0 && echo regular)\"\n"
                          + refusalSaying("n"));
    FinderPlan plan;
    EXPECT_EQ(reasonOf(importPlanWorkbook(reader, Fixtures / "row2_only.xls", plan)),
              std::to_string(std::filesystem::file_size(Fixtures / "row2_only.xls")) + " regular");
}

// A window waiting for the reader keeps drawing itself: it is called back
// all the while.
TEST(WorkbookReader, CallsBackWhileTheReaderRuns)
{
    TempDir dir;
    WorkbookReader reader = scriptReader(dir, "sleep 0.5; n=no\n" + refusalSaying("n"));
    int calls = 0;
    reader.whileWaiting = [&] { ++calls; };
    FinderPlan plan;
    EXPECT_EQ(reasonOf(importPlanWorkbook(reader, Fixtures / "row2_only.xls", plan)), "no");
    EXPECT_GE(calls, 5);
}

// What the reader starts holds its output open: the whole group is killed.
TEST(WorkbookReader, TheReadersChildrenAreKilledWithIt)
{
    TempDir dir;
    const std::string pidFile = (dir / "child.pid").string();
    const WorkbookReader reader =
        scriptReader(dir, "sleep 30 & echo $! > " + pidFile + "\nwait", std::chrono::milliseconds(500));
    FinderPlan plan;
    EXPECT_EQ(messageOf(importPlanWorkbook(reader, Fixtures / "row2_only.xls", plan)),
              "Cannot import " + (Fixtures / "row2_only.xls").string() +
                  ": the workbook cannot be read (the reader took longer than 500 ms)");
    const std::vector<std::uint8_t> text = readFile(pidFile);
    const pid_t child = std::stoi(std::string(text.begin(), text.end()));
    // Killed, it is gone or a zombie left for init to reap; a moment may pass.
    const auto gone = [&] {
        const std::vector<std::uint8_t> stat = readFile("/proc/" + std::to_string(child) + "/stat");
        return stat.empty() || std::string(stat.begin(), stat.end()).find(") Z ") != std::string::npos;
    };
    for (int i = 0; i < 200 && !gone(); ++i)
        ::usleep(10000);
    EXPECT_TRUE(gone()) << "the reader's child " << child << " outlived it";
}

TEST(WorkbookReader, RunsUnderLimitsOnMemoryAndProcessorTime)
{
    TempDir dir;
    // The reader's refusal carries the limits it ran under, in KB and s, and
    // its whole environment.
    const WorkbookReader reader =
        scriptReader(dir, "limits=\"$(ulimit -v) $(ulimit -t) $(ulimit -c) $(env | grep -v '^PWD=' | sort | tr '\\n' ' ')\"\n"
                          + refusalSaying("limits"));
    FinderPlan plan;
    // Under AddressSanitizer, no limit on address space can hold: the
    // sanitizer holds the reader to the same total instead.
    EXPECT_EQ(reasonOf(importPlanWorkbook(reader, Fixtures / "row2_only.xls", plan)),
              ReaderAddressSpaceLimited ? "524288 10 0 PATH=/usr/bin:/bin "
                                        : "unlimited 10 0 ASAN_OPTIONS=hard_rss_limit_mb=512 PATH=/usr/bin:/bin ");
}
