// SPDX-License-Identifier: GPL-3.0-or-later
// The data file helpers both tools share: reading a file through the bounded
// door, reading the start of a file that must hold so many bytes, and writing
// bytes in place at an offset.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include "messages/file_problem_message.h"
#include "messages/problem_message.h"
#include "file_size_limit.h"
#include "plan/file_in_place.h"
#include "plan/file_start.h"
#include "plan/input_file.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sentence of a step's problem; nothing when it went well.
std::optional<std::string> messageOf(const Result<>& result)
{
    // Gives the problem's sentence, so a failed step shows its reason in the EXPECT output instead
    // of a bare false.
    if (result)
        return std::nullopt;
    return problemMessage(result.problem());
}

}  // namespace

// Whatever sits at the name, the door answers at once: a pipe or device is
// refused by the open descriptor's kind, not read.
TEST(ReadInputFile, ReadsARegularFileWithinItsLimitOnly)
{
    TempDir dir;
    writeFile(dir / "five.bin", Bytes{1, 2, 3, 4, 5});
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A link to a regular file is read through, but a link to a device is refused, so the kind
    // tested is that of the link's target.
    std::filesystem::create_symlink("/dev/zero", dir / "zero-link");
    std::filesystem::create_symlink(dir / "five.bin", dir / "five-link");
    struct Case {
        std::filesystem::path path;
        std::uintmax_t limit;
        Bytes bytes;
        std::optional<ProblemKind> problem;
        std::string reason;
    };
    // The limit is inclusive: five bytes pass a limit of 5 and fail a limit of 4, and the reason
    // gives both numbers.
    const Case cases[] = {
        {dir / "five.bin", 5, {1, 2, 3, 4, 5}, std::nullopt, ""},
        {dir / "five-link", 5, {1, 2, 3, 4, 5}, std::nullopt, ""},
        {dir / "five.bin", 4, {}, ProblemKind::FileTooLarge, "5 bytes, more than the 4 a plan workbook can take"},
        {dir / "none", 5, {}, ProblemKind::FileMissing, "no such file"},
        {dir / "folder", 5, {}, ProblemKind::FileNotRegular, "not a regular file"},
        {dir / "pipe", 5, {}, ProblemKind::FileNotRegular, "not a regular file"},
        {dir / "zero-link", 5, {}, ProblemKind::FileNotRegular, "not a regular file"},
        {"/dev/null", 5, {}, ProblemKind::FileNotRegular, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const Result<Bytes> read = readInputFile(c.path, c.limit, FileRole::PlanWorkbook);
        // A case expects a problem exactly when the read fails. The ASSERT stops the loop before a
        // failed result is dereferenced or a missing kind is taken.
        ASSERT_EQ(!read.ok(), c.problem.has_value());
        if (read) {
            EXPECT_EQ(*read, c.bytes);
        } else {
            EXPECT_EQ(read.problem().kind, *c.problem);
            EXPECT_EQ(read.problem().file, c.path);
            // The FileRole passed in comes back as the problem's code, and it matches the "plan
            // workbook" wording of the too-large reason.
            EXPECT_EQ(read.problem().code, static_cast<int>(FileRole::PlanWorkbook));
            EXPECT_EQ(inputFileReason(read.problem()), c.reason);
            // The full message is "cannot read", the path and a colon, followed by the same reason
            // inputFileReason gives.
            EXPECT_EQ(problemMessage(read.problem()), "cannot read " + c.path.string() + ": " + c.reason);
        }
    }
}

TEST(ReadFileStart, GivesTheFirstBytesOrSaysWhyNot)
{
    TempDir dir;
    writeFile(dir / "five.bin", Bytes{1, 2, 3, 4, 5});
    std::filesystem::create_directory(dir / "folder.bin");
    ASSERT_EQ(mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::size_t count;
        std::optional<ProblemKind> kind;
        Bytes bytes;
        std::string problem;
    };
    // A file longer than count gives only its first count bytes, and a shorter one is FileTooShort
    // with have and need, e.g. 5 of 6. A missing file names only the file, while a refused kind
    // gives the full path.
    const Case cases[] = {
        {"five.bin", 5, std::nullopt, {1, 2, 3, 4, 5}, ""},
        {"five.bin", 3, std::nullopt, {1, 2, 3}, ""},
        {"five.bin", 6, ProblemKind::FileTooShort, {}, "five.bin too short (5 of 6 bytes)"},
        {"none.bin", 1, ProblemKind::NeededFileMissing, {}, "none.bin missing"},
        // Refused by the opened descriptor's kind: a pipe would keep the reading waiting.
        {"folder.bin", 1, ProblemKind::FileNotRegular, {},
         "cannot read " + (dir / "folder.bin").string() + ": not a regular file"},
        {"pipe.bin", 1, ProblemKind::FileNotRegular, {},
         "cannot read " + (dir / "pipe.bin").string() + ": not a regular file"},
        {"/dev/zero", 1, ProblemKind::FileNotRegular, {}, "cannot read /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.count));
        // Each name is joined to dir, but "/dev/zero" is absolute, so the join yields /dev/zero
        // itself.
        const Result<Bytes> start = readFileStart(dir / c.name, c.count);
        ASSERT_EQ(!start.ok(), c.kind.has_value());
        if (start) {
            EXPECT_EQ(*start, c.bytes);
        } else {
            EXPECT_EQ(start.problem().kind, *c.kind);
            EXPECT_EQ(problemMessage(start.problem()), c.problem);
        }
    }
}

TEST(WriteInPlace, WritesAtTheOffsetAndNeverShortens)
{
    struct Case {
        const char* name;
        Bytes before;  // empty: no file
        std::uintmax_t offset;
        Bytes after;
    };
    // Bytes {7, 8} are written at each offset. A shorter file grows to offset + 2 with zeros in
    // any gap, and bytes past the write stay. For example, {1} at offset 3 becomes 1, 0, 0, 7, 8.
    const Case cases[] = {
        {"new file", {}, 0, {7, 8}},
        {"new file, zeros before the offset", {}, 3, {0, 0, 0, 7, 8}},
        {"inside a longer file", {1, 2, 3, 4, 5, 6}, 2, {1, 2, 7, 8, 5, 6}},
        {"over the end", {1, 2, 3}, 2, {1, 2, 7, 8}},
        {"beyond the end", {1}, 3, {1, 0, 0, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no case sees the file left by the one before.
        TempDir dir;
        if (!c.before.empty())
            writeFile(dir / "data.bin", c.before);
        EXPECT_EQ(messageOf(writeInPlace(dir / "data.bin", Bytes{7, 8}, c.offset)), std::nullopt);
        EXPECT_EQ(readFile(dir / "data.bin"), c.after);
    }
}

TEST(WriteInPlace, SaysWhyItCannotWrite)
{
    TempDir dir;
    const auto path = dir / "none" / "data.bin";
    // This call passes no offset. The folder does not exist, and the message ends with the
    // system's error text.
    EXPECT_EQ(messageOf(writeInPlace(path, Bytes{1})), "cannot write " + path.string() + ": No such file or directory");
    // Writing at the folder's own path fails with the system's "Is a directory".
    EXPECT_EQ(messageOf(writeInPlace(dir.path(), Bytes{1})), "cannot write " + dir.path().string() + ": Is a directory");
}

// A file the user may write but not read cannot be patched whole, and one
// the user may only read is not replaced: both keep every byte.
TEST(WriteInPlace, KeepsAFileItMayNotReadOrNotWrite)
{
    // Root passes file mode checks, so these permission cases could not fail when run as root.
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind root";
    TempDir dir;
    const auto writeOnly = dir / "write-only.bin";
    writeFile(writeOnly, Bytes{1, 2, 3, 4});
    std::filesystem::permissions(writeOnly, std::filesystem::perms::owner_write);
    EXPECT_EQ(messageOf(writeInPlace(writeOnly, Bytes{7}, 1)),
              "cannot write " + writeOnly.string() +
                  ": the earlier file cannot be read: Permission denied; the earlier write-only.bin is kept");
    // Read permission is given back only so the test can check that all four bytes are still
    // there.
    std::filesystem::permissions(writeOnly, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(writeOnly), (Bytes{1, 2, 3, 4}));

    const auto readOnly = dir / "read-only.bin";
    writeFile(readOnly, Bytes{1, 2, 3, 4});
    // The file is made read-only, so it cannot be written in place or replaced, and the message
    // says the earlier file is kept.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_EQ(messageOf(writeInPlace(readOnly, Bytes{7})),
              "cannot write " + readOnly.string() + ": Permission denied; the earlier read-only.bin is kept");
    EXPECT_EQ(readFile(readOnly), (Bytes{1, 2, 3, 4}));
}

// A device image file patched part-way on a full disk stays the user's only
// good copy.
TEST(WriteInPlace, AFailedWriteKeepsTheEarlierFile)
{
    TempDir dir;
    // 64000 bytes, the same size device_image_test reads as a finder image.
    const Bytes earlier(64000, 0x11);
    writeFile(dir / "qkovl.dat", earlier);
    std::optional<std::string> problem;
    {
        // While the FileSizeLimit is in scope, no file may grow past 4096 bytes. The 64000-byte
        // file with 7234 bytes at offset 1150 goes far beyond that, so the write fails with "File
        // too large".
        FileSizeLimit full(4096);
        // The block ends the limit before the file is read back for the checks.
        problem = messageOf(writeInPlace(dir / "qkovl.dat", Bytes(7234, 0x22), 1150));
    }
    EXPECT_EQ(problem, "cannot write " + (dir / "qkovl.dat").string() +
                           ": File too large; the earlier qkovl.dat is kept");
    EXPECT_EQ(readFile(dir / "qkovl.dat"), earlier);
    // Only qkovl.dat remains in the folder, so the failed write leaves no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
