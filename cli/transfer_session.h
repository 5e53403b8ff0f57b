// SPDX-License-Identifier: GPL-3.0-or-later
// One transfer from the command line: the Qt platform on the chosen port, the
// serial link showing on the console, Ctrl+C stopping the transfer, and the
// exit status and message of its outcome.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cli/console_view.h"
#include "cli/exit_status.h"
#include "cli/interrupt_watch.h"
#include "link/block_transfer.h"
#include "link/download_result.h"
#include "link/qt/qt_platform.h"

namespace toolbox {

struct SessionOptions {
    std::string port;             // "COM1".."COM8" or a device path
    PortOverrides portOverrides;  // what COMn stands for
    std::filesystem::path trace;  // empty: no wire trace
    bool quiet = false;
};

class TransferSession {
public:
    // Watches for Ctrl+C from here on: made before the command prepares its
    // files, so that a signal then does not cut a file write short.
    explicit TransferSession(const SessionOptions& options);
    ~TransferSession();

    // Runs `transfer` unless a signal came first, and tells how it ended.
    CommandOutcome run(const std::function<DownloadResult(BlockTransfer&)>& transfer);

private:
    CommandOutcome outcomeOf(const DownloadResult& result);
    CommandOutcome interrupted();

    std::unique_ptr<QtPlatform> m_qt;
    std::unique_ptr<ConsoleView> m_view;
    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<BlockTransfer> m_transfer;
    std::unique_ptr<InterruptWatch> m_interrupts;
    std::string m_portRefusal;
};

}  // namespace toolbox
