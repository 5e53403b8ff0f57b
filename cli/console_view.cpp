// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_view.h"

#include <cstdio>

#include "plan/printable_text.h"

namespace toolbox {

namespace {

// Rounds to the nearest whole second before splitting, so 89.6 s becomes 90 and prints "1:30";
// minutes are not capped at 59, so 3725 s prints "62:05".
std::string minutesAndSeconds(double seconds)
{
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ConsoleView::ConsoleView(std::ostream& out, ProgressDisplay display, Clock clock)
    : m_out(out), m_display(display), m_clock(std::move(clock))
{
}

void ConsoleView::showMessage(const std::string& text)
{
    commitMessage();
    m_message = text;
    m_progressSinceMessage = false;
    drawStatusLine();
}

// The maximum is ignored. The block count is kept, and the clock, block count and tenths start
// again, so elapsed and left are measured from this call.
void ConsoleView::showProgress(int, int blocks)
{
    m_blockCount = blocks;
    m_started = m_clock();
    m_blocks = 0;
    m_tenthsShown = 0;
}

// In Quiet mode only the block count is kept. Terminal redraws the status line with the message
// and progress. Lines may print a progress line.
void ConsoleView::setProgress(int value)
{
    // 0 is the bar's start and end, not a block.
    if (value <= 0 || m_blockCount <= 0)
        return;
    m_blocks = value;
    if (m_display == ProgressDisplay::Terminal) {
        m_progressSinceMessage = true;
        drawStatusLine();
    } else if (m_display == ProgressDisplay::Lines) {
        // Blocks came after the message: it was not the last word.
        commitMessage();
        // Integer tenths of the blocks done. For example, with 479 blocks, block 47 gives 470/479
        // = 0 and prints nothing, while block 48 gives 480/479 = 1 and prints the first line. This
        // gives at most ten progress lines however many blocks there are.
        const int tenths = m_blocks * 10 / m_blockCount;
        if (tenths > m_tenthsShown) {
            m_tenthsShown = tenths;
            m_out << progressText() << '\n' << std::flush;
        }
    }
}

// The held message is dropped, not printed, and the status line is wiped, so the command's own
// last words start on a clean line.
void ConsoleView::finish()
{
    eraseStatusLine();
    m_message.reset();
}

// In Terminal mode the line is redrawn and ended with a newline, and it is marked as not shown, so
// a later erase leaves it on screen. In Quiet mode the message is simply dropped.
void ConsoleView::commitMessage()
{
    if (!m_message)
        return;
    if (m_display == ProgressDisplay::Terminal) {
        drawStatusLine();
        m_out << '\n' << std::flush;
        m_statusLineShown = false;
    } else if (m_display == ProgressDisplay::Lines) {
        m_out << printableText(*m_message) << '\n' << std::flush;
    }
    m_message.reset();
}

void ConsoleView::drawStatusLine()
{
    if (m_display != ProgressDisplay::Terminal || !m_message)
        return;
    eraseStatusLine();
    m_out << printableText(*m_message);
    if (m_progressSinceMessage)
        m_out << "  " << progressText();
    m_out << std::flush;
    m_statusLineShown = true;
}

void ConsoleView::eraseStatusLine()
{
    if (!m_statusLineShown)
        return;
    m_out << "\r\033[K";  // to the line's start, then clear it
    m_statusLineShown = false;
}

std::string ConsoleView::progressText() const
{
    // The time left assumes each block takes as long as the average so far. For example, 212 of
    // 479 blocks after 8 s gives 8 × 267 / 212 ≈ 10.07, shown as "0:10 left".
    const double elapsed = m_clock() - m_started;
    std::string text = "block " + std::to_string(m_blocks) + " of " + std::to_string(m_blockCount) + ", " +
                       minutesAndSeconds(elapsed) + " elapsed";
    if (m_blocks < m_blockCount)
        text += ", " + minutesAndSeconds(elapsed * (m_blockCount - m_blocks) / m_blocks) + " left";
    return text;
}

}  // namespace toolbox
