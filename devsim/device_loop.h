// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a DeviceModel behind a pseudo-terminal: takes the tool's bytes from
// the master, hands them to the model, writes its answers back, and reports
// each transfer as it ends: finished, hung up, or left part-way by the tool.
//
// Line emulation: each byte the tool sends is handed to the model at once but
// stamped with the time its last bit would have arrived at 38400 baud 8N1
// (back to back after the byte before it while the line is busy). Everything
// the device does in reply waits for that time: an answer of n bytes goes out
// n byte times after the byte that caused it, a hang-up happens when the last
// byte of its block has arrived. The waits run against these absolute
// deadlines, so late wake-ups never add up.
//
// The tool may close and reopen the port between transfers; while it is
// closed the master keeps reporting a hang-up, and the loop sleeps on a watch
// of the slave until a program opens it again (or an answer falls due).
#pragma once

#include <csignal>
#include <deque>
#include <optional>
#include <vector>

#include "devsim_options.h"
#include "line_timing.h"
#include "pseudo_terminal.h"
#include "sim/device_model.h"
#include "slave_watch.h"
#include "transfer_report.h"

namespace toolbox::devsim {

class DeviceLoop {
public:
    DeviceLoop(PseudoTerminal& pty, DeviceModel& model, const DevsimOptions& options);

    // Runs until `stopRequested` is set (checked whenever a wait returns;
    // `waitMask` is the signal mask that lets the stopping signals in during
    // waits), until the line is hung up, or with --once until the first
    // transfer has ended (by its end byte, or by the tool closing the port
    // part-way) and the tool has closed the port. Throws
    // std::runtime_error when the master fails.
    void run(const volatile std::sig_atomic_t& stopRequested, const sigset_t& waitMask);

private:
    struct Answer {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };

    // Waits for bytes from the tool (or, while it is away, for it to open the
    // slave) or the next deadline, whichever first.
    void wait(const sigset_t& waitMask);
    void readFromTool();
    void take(std::uint8_t byte, Clock::time_point arrival);
    void writeDueAnswers();
    // The tool has closed the slave.
    void toolLeft();
    void endTransfer(Clock::time_point at, TransferEnd end);
    std::optional<Clock::time_point> nextDeadline() const;

    PseudoTerminal& m_pty;
    DeviceModel& m_model;
    const DevsimOptions& m_options;
    LineDirection m_fromTool;
    LineDirection m_toTool;
    SlaveWatch m_slaveWatch;

    std::deque<Answer> m_answers;  // in the order they go out
    std::optional<Clock::time_point> m_hangUpAt;
    bool m_toolAbsent = false;  // no slave open: wait on m_slaveWatch
    bool m_transferEnded = false;
    Clock::time_point m_transferStart{};
    Clock::duration m_answersLate{};  // in this transfer, summed
    Clock::duration m_latestAnswer{};
};

}  // namespace toolbox::devsim
