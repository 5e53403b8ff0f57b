// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced whole or not at all: a failed write keeps the earlier file
// byte for byte and leaves no temporary file; links, pipes and folders at the
// destination are refused without being opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>

#include "messages/problem_message.h"
#include "file_size_limit.h"
#include "plan/file_replacement.h"
#include "temp_dir.h"

using namespace toolbox;
using namespace toolbox::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The names are sorted, so the comparison ignores directory order and any file left over shows up.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat reads the entry itself, not a link's target. The 07777 mask keeps the permission, setuid,
// setgid and sticky bits and drops the file type.
mode_t modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

}  // namespace

TEST(ReplaceFile, ReplacesTheWholeFileAndKeepsItsMode)
{
    // For each mode, the replaced file keeps the mode set before the replacement, and the folder
    // holds nothing but Plan.txt afterwards.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        writeFile(dir / "Plan.txt", Bytes{1, 2, 3, 4, 5, 6});
        ASSERT_EQ(::chmod((dir / "Plan.txt").c_str(), mode), 0);
        EXPECT_TRUE(replaceFile(dir / "Plan.txt", "ab"));
        EXPECT_EQ(readFile(dir / "Plan.txt"), (Bytes{'a', 'b'}));
        EXPECT_EQ(modeOf(dir / "Plan.txt"), mode);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plan.txt"});
    }
}

TEST(ReplaceFile, ANewFileTakesTheUmask)
{
    TempDir dir;
    // umask 027 clears group write and every bit for others, so a file asked for with 0666 ends as
    // 0640. The old umask is restored right after the call, so later tests are not affected.
    const mode_t umaskBefore = ::umask(027);
    EXPECT_TRUE(replaceFile(dir / "new.bin", Bytes{9}));
    ::umask(umaskBefore);
    EXPECT_EQ(readFile(dir / "new.bin"), Bytes{9});
    EXPECT_EQ(modeOf(dir / "new.bin"), mode_t{0640});
}

// A full disk part-way through: the earlier file is kept byte for byte and
// the message says so.
TEST(ReplaceFile, AFailedWriteKeepsTheEarlierFile)
{
    TempDir dir;
    const Bytes earlier(5000, 0x5A);
    writeFile(dir / "Plan.txt", earlier);
    // done() gives a success value to start from, so the result assigned inside the limit's scope
    // can be checked after the scope ends.
    Result<> written = done();
    {
        // While the 4096-byte cap holds, 8000 bytes cannot be written, so the replacement fails
        // part-way.
        FileSizeLimit full(4096);
        written = replaceFile(dir / "Plan.txt", std::string(8000, 'x'));
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.problem().kind, ProblemKind::FileNotReplaced);
    // The problem keeps errno EFBIG, which supplies "File too large" in the message.
    EXPECT_EQ(written.problem().error, EFBIG);
    EXPECT_EQ(problemMessage(written.problem()),
              "cannot write " + (dir / "Plan.txt").string() + ": File too large; the earlier Plan.txt is kept");
    EXPECT_EQ(readFile(dir / "Plan.txt"), earlier);
    // Plan.txt is the only name left, so no partly written temporary file remains.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plan.txt"});
}

TEST(ReplaceFile, AFillThatFailsLeavesNoTrace)
{
    TempDir dir;
    // replaceFile also takes a callback that writes the content given an int. A problem the
    // callback returns is passed on with its own reason.
    const Result<> written = replaceFile(dir / "out.xlsx", [](int) -> Result<> {
        Problem problem = problemOf(ProblemKind::FileNotWritten);
        problem.reason = "zip failed";
        return problem;
    });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.problem().kind, ProblemKind::FileNotWritten);
    EXPECT_EQ(problemMessage(written.problem()), "cannot write " + (dir / "out.xlsx").string() + ": zip failed");
    // The folder is empty: neither out.xlsx nor a temporary file was left.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A link is neither written through nor replaced: its target and the link
// stay as they were. A pipe is never opened, so nothing blocks.
TEST(ReplaceFile, RefusesLinksPipesAndFolders)
{
    TempDir dir;
    writeFile(dir / "target", Bytes{1, 2, 3});
    std::filesystem::create_symlink(dir / "target", dir / "link.bin");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.bin");
    ASSERT_EQ(::mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.bin");
    struct Case {
        const char* name;
        std::string message;
    };
    // Links get their own wording, dangling or not, and so does a pipe. A folder and a missing
    // parent give the system's error text.
    const Case cases[] = {
        {"link.bin", "a symbolic link, which is not followed"},
        {"dangling.bin", "a symbolic link, which is not followed"},
        {"pipe.bin", "not a regular file"},
        {"folder.bin", "Is a directory"},
        {"none/file.bin", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<> written = replaceFile(dir / c.name, Bytes{7, 7});
        ASSERT_FALSE(written);
        EXPECT_EQ(written.problem().kind, ProblemKind::FileNotWritten);
        EXPECT_EQ(problemMessage(written.problem()), "cannot write " + (dir / c.name).string() + ": " + c.message);
    }
    // The link's target is unchanged, the link is still a link, and the dangling link's target was
    // never created.
    EXPECT_EQ(readFile(dir / "target"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    // The folder holds exactly the five entries made above, so no refused write left a file.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"dangling.bin", "folder.bin", "link.bin", "pipe.bin", "target"}));
}
