// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_session.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>

namespace toolbox {

namespace {

ProgressDisplay progressDisplay(bool quiet)
{
    if (quiet)
        return ProgressDisplay::Quiet;
    return ::isatty(STDOUT_FILENO) ? ProgressDisplay::Terminal : ProgressDisplay::Lines;
}

ConsoleView::Clock steadySeconds()
{
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

}  // namespace

TransferSession::TransferSession(const SessionOptions& options)
{
    m_qt = std::make_unique<QtPlatform>(options.portOverrides, options.trace);
    m_view = std::make_unique<ConsoleView>(std::cout, progressDisplay(options.quiet), steadySeconds());
    m_link = std::make_unique<SerialLink>(m_qt->platform(), *m_view);
    const PortLookup lookup = m_qt->ports.lookUp(options.port);
    if (lookup.port)
        m_link->choosePort(*lookup.port);
    else
        m_portRefusal = lookup.refusal;
    m_transfer = std::make_unique<BlockTransfer>(*m_link);
    // Stops the transfer at its next wait: nothing more is sent, the port closes.
    m_interrupts = std::make_unique<InterruptWatch>([this] { m_link->shutdown(); });
}

TransferSession::~TransferSession() = default;

CommandOutcome TransferSession::run(const std::function<DownloadResult(BlockTransfer&)>& transfer)
{
    if (m_interrupts->signalNumber() != 0)
        return interrupted();
    if (!m_portRefusal.empty())
        return {PortFailed, m_portRefusal};
    const DownloadResult result = transfer(*m_transfer);
    // A transfer that ended on a time-out leaves the port open, as the window
    // does; the command line is done with it either way.
    m_link->shutdown();
    return outcomeOf(result);
}

CommandOutcome TransferSession::outcomeOf(const DownloadResult& result)
{
    // Shown as the window shows it: the transfer's own last message goes
    // before it.
    if (result.afterTransferFailure)
        m_view->showMessage(*result.afterTransferFailure);
    std::string message = m_view->finish();
    if (m_interrupts->signalNumber() != 0)
        return interrupted();
    switch (result.transfer.outcome) {
    case TransferOutcome::Completed:
        if (result.transfer.unansweredBlocks > 0)
            return {DeviceFailed, message};
        return {result.afterTransferFailure ? BadInput : Done, message};
    case TransferOutcome::TimedOut:
    case TransferOutcome::Unanswered:
    case TransferOutcome::Stopped:  // the port was lost: the device hung up or went away
        return {DeviceFailed, message};
    case TransferOutcome::PortNotOpened:
    case TransferOutcome::Busy:  // cannot happen: one transfer per run
        return {PortFailed, message};
    }
    return {Failed, message};
}

CommandOutcome TransferSession::interrupted()
{
    const int signalNumber = m_interrupts->signalNumber();
    return {interruptedStatus(signalNumber),
            std::string(signalNumber == SIGINT ? "Interrupted by Ctrl+C" : "Terminated") +
                ": nothing more was sent and the port is closed"};
}

}  // namespace toolbox
