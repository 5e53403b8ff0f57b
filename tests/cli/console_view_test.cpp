// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's view of a transfer: messages as lines, the block
// progress as an updating status line on a terminal or a line per tenth of
// the blocks in a log, and the last message held back for the caller.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_view.h"

using namespace toolbox;

namespace {

struct ConsoleFixture {
    std::ostringstream out;
    double now = 100;
    ConsoleView view;

    explicit ConsoleFixture(ProgressDisplay display) : view(out, display, [this] { return now; }) {}
};

}  // namespace

TEST(ConsoleView, TerminalRewritesOneStatusLineAndCommitsEachMessage)
{
    ConsoleFixture console(ProgressDisplay::Terminal);
    ConsoleView& view = console.view;
    view.showProgress(500, 4);
    view.showMessage("Please Wait .....");
    view.showMessage("Download ......");
    console.now = 102;
    view.setProgress(1);
    console.now = 104;
    view.setProgress(2);
    view.showMessage("Download failed ");
    view.finish();

    EXPECT_EQ(console.out.str(),
              "Please Wait ....."
              "\r\033[KPlease Wait .....\n"
              "Download ......"
              "\r\033[KDownload ......  block 1 of 4, 0:02 elapsed, 0:06 left"
              "\r\033[KDownload ......  block 2 of 4, 0:04 elapsed, 0:04 left"
              "\r\033[KDownload ......  block 2 of 4, 0:04 elapsed, 0:04 left\n"
              "Download failed "
              "\r\033[K");
}

TEST(ConsoleView, LinesShowEveryTenthOfTheBlocksAndHoldBackTheLastMessage)
{
    ConsoleFixture console(ProgressDisplay::Lines);
    ConsoleView& view = console.view;
    view.showMessage("Please Wait .....");
    view.showProgress(500, 20);
    view.showMessage("Download ......");
    for (int block = 1; block <= 20; ++block) {
        console.now += 3;
        view.setProgress(block);
    }
    view.setProgress(0);  // the bar's reset at the end
    view.showMessage(" End ");
    view.finish();  // the command prints its last words itself

    EXPECT_EQ(console.out.str(),
              "Please Wait .....\n"
              "Download ......\n"
              "block 2 of 20, 0:06 elapsed, 0:54 left\n"
              "block 4 of 20, 0:12 elapsed, 0:48 left\n"
              "block 6 of 20, 0:18 elapsed, 0:42 left\n"
              "block 8 of 20, 0:24 elapsed, 0:36 left\n"
              "block 10 of 20, 0:30 elapsed, 0:30 left\n"
              "block 12 of 20, 0:36 elapsed, 0:24 left\n"
              "block 14 of 20, 0:42 elapsed, 0:18 left\n"
              "block 16 of 20, 0:48 elapsed, 0:12 left\n"
              "block 18 of 20, 0:54 elapsed, 0:06 left\n"
              "block 20 of 20, 1:00 elapsed\n");
}

TEST(ConsoleView, QuietPrintsNothing)
{
    ConsoleFixture console(ProgressDisplay::Quiet);
    console.view.showMessage("Please Wait .....");
    console.view.showProgress(500, 4);
    console.view.setProgress(3);
    console.view.showMessage("Download Complete              ");
    console.view.finish();
    EXPECT_EQ(console.out.str(), "");
}
