// The data file helpers both tools share: reading the start of a file that
// must hold so many bytes, and writing bytes in place at an offset.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include "plan/file_in_place.h"
#include "plan/file_start.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

TEST(ReadFileStart, GivesTheFirstBytesOrSaysWhyNot)
{
    TempDir dir;
    writeFile(dir / "five.bin", Bytes{1, 2, 3, 4, 5});
    std::filesystem::create_directory(dir / "folder.bin");
    ASSERT_EQ(mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::size_t count;
        FileStartStatus status;
        Bytes bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"five.bin", 5, FileStartStatus::Read, {1, 2, 3, 4, 5}, ""},
        {"five.bin", 3, FileStartStatus::Read, {1, 2, 3}, ""},
        {"five.bin", 6, FileStartStatus::Short, {1, 2, 3, 4, 5}, "five.bin too short (5 of 6 bytes)"},
        {"none.bin", 1, FileStartStatus::Missing, {}, "none.bin missing"},
        // Refused before opening: a pipe would keep the reading waiting.
        {"folder.bin", 1, FileStartStatus::Unreadable, {},
         "cannot read " + (dir / "folder.bin").string() + ": not a regular file"},
        {"pipe.bin", 1, FileStartStatus::Unreadable, {},
         "cannot read " + (dir / "pipe.bin").string() + ": not a regular file"},
        {"/dev/zero", 1, FileStartStatus::Unreadable, {}, "cannot read /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.count));
        const FileStart start = readFileStart(dir / c.name, c.count);
        EXPECT_EQ(start.status, c.status);
        EXPECT_EQ(start.bytes, c.bytes);
        EXPECT_EQ(start.problem, c.problem);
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
    const Case cases[] = {
        {"new file", {}, 0, {7, 8}},
        {"new file, zeros before the offset", {}, 3, {0, 0, 0, 7, 8}},
        {"inside a longer file", {1, 2, 3, 4, 5, 6}, 2, {1, 2, 7, 8, 5, 6}},
        {"over the end", {1, 2, 3}, 2, {1, 2, 7, 8}},
        {"beyond the end", {1}, 3, {1, 0, 0, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.before.empty())
            writeFile(dir / "data.bin", c.before);
        EXPECT_EQ(writeInPlace(dir / "data.bin", Bytes{7, 8}, c.offset), std::nullopt);
        EXPECT_EQ(readFile(dir / "data.bin"), c.after);
    }
}

TEST(WriteInPlace, SaysWhyItCannotWrite)
{
    TempDir dir;
    const auto path = dir / "none" / "data.bin";
    EXPECT_EQ(writeInPlace(path, Bytes{1}), "cannot write " + path.string() + ": No such file or directory");
    EXPECT_EQ(writeInPlace(dir.path(), Bytes{1}), "cannot write " + dir.path().string() + ": Is a directory");
}

// A file the user may write but not read (or only read) must come out of a
// failed or write-only open with every byte it held.
TEST(WriteInPlace, NeverEmptiesAFileItCannotOpenForReading)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind root";
    TempDir dir;
    const auto writeOnly = dir / "write-only.bin";
    writeFile(writeOnly, Bytes{1, 2, 3, 4});
    std::filesystem::permissions(writeOnly, std::filesystem::perms::owner_write);
    EXPECT_EQ(writeInPlace(writeOnly, Bytes{7}, 1), std::nullopt);
    std::filesystem::permissions(writeOnly, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(writeOnly), (Bytes{1, 7, 3, 4}));

    const auto readOnly = dir / "read-only.bin";
    writeFile(readOnly, Bytes{1, 2, 3, 4});
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_EQ(writeInPlace(readOnly, Bytes{7}), "cannot write " + readOnly.string() + ": Permission denied");
    EXPECT_EQ(readFile(readOnly), (Bytes{1, 2, 3, 4}));
}
