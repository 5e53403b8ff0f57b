// SPDX-License-Identifier: GPL-3.0-or-later
// What the link shows, on a console: its messages as lines, the block
// progress as one updating line on a terminal or as a line every tenth of the
// blocks in a log. The last message is held back and dropped at the end: the
// command prints its last words itself, on standard output or standard error
// as the transfer's end decides.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/transfer_view.h"

namespace toolbox {

enum class ProgressDisplay {
    Terminal,  // a status line rewritten in place
    Lines,     // plain lines, for a log or a pipe
    Quiet,     // nothing
};

class ConsoleView : public TransferView {
public:
    // Seconds since some fixed start.
    using Clock = std::function<double()>;

    ConsoleView(std::ostream& out, ProgressDisplay display, Clock clock);

    void setLamp(bool) override {}
    void showMessage(const std::string& text) override;
    // The link's progress bar counts to 500 whatever the transfer sends; the
    // console counts the blocks.
    void showProgress(int maximum, int blocks) override;
    void setProgress(int value) override;

    // Ends the display. The last message is not printed: the command prints
    // the words it ended with itself.
    void finish();

private:
    // The held-back message goes out as a line of its own.
    void commitMessage();
    void drawStatusLine();
    void eraseStatusLine();
    // "block 212 of 479, 0:08 elapsed, 0:10 left"
    std::string progressText() const;

    std::ostream& m_out;
    ProgressDisplay m_display;
    Clock m_clock;
    int m_blockCount = 0;
    std::optional<std::string> m_message;
    bool m_progressSinceMessage = false;
    double m_started = 0;
    int m_blocks = 0;
    int m_tenthsShown = 0;  // Lines: the last tenth of the blocks that got its line
    bool m_statusLineShown = false;
};

}  // namespace toolbox
