// SPDX-License-Identifier: GPL-3.0-or-later
// One transfer from the command line: the Qt serial line on the chosen port
// (traced when asked), the transfer shown on the console, Ctrl+C cancelling
// it, and the exit status and message of its outcome. The transfer runs
// straight through on this thread: the line's waits are its only waits.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/transfer_display.h"
#include "cli/command_options.h"
#include "cli/console_view.h"
#include "cli/exit_status.h"
#include "cli/interrupt_watch.h"
#include "link/port_directory.h"

namespace toolbox {

struct SessionOptions {
    std::string port;             // "COM1".."COM8" or a device path
    PortOverrides portOverrides;  // what COMn stands for
    std::filesystem::path trace;  // empty: no wire trace
    bool quiet = false;
};

// A transfer's options as the command line and the environment give them:
// the environment's wire trace where --trace names none.
SessionOptions sessionOptions(const TransferOptions& options, const ProgramContext& context);

// Where a wire trace cannot be written, tried before anything is done: the
// link would run on without its trace.
std::optional<Problem> traceProblem(const std::filesystem::path& trace);

class TransferSession {
public:
    using Transfer = std::function<DownloadResult(SerialLine&, const PortChoice&, TransferEvents&)>;

    // Watches for Ctrl+C from here on: made before the command prepares its
    // files, so that a signal then does not cut a file write short.
    explicit TransferSession(const SessionOptions& options);
    ~TransferSession();

    // Runs `transfer` unless a signal came first, shows it in `texts`, and
    // tells how it ended.
    CommandOutcome run(const TransferProfile& profile, const Transfer& transfer);

private:
    // The command's status and last message: the transfer's `ending`, or what
    // failed after it.
    CommandOutcome outcomeOf(const DownloadResult& result, const std::string& ending);
    CommandOutcome interrupted();

    std::unique_ptr<SerialLine> m_port;
    std::ofstream m_traceLog;
    std::unique_ptr<SerialLine> m_traced;
    SerialLine* m_line = nullptr;  // the traced line when there is a trace
    std::unique_ptr<ConsoleView> m_view;
    std::unique_ptr<InterruptWatch> m_interrupts;
    std::optional<PortChoice> m_chosen;
    std::optional<Problem> m_portRefusal;
};

}  // namespace toolbox
