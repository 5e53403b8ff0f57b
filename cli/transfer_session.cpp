// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_session.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <iostream>

#include "messages/problem_message.h"
#include "link/line_trace.h"
#include "link/qt/qt_serial_line.h"
#include "link/qt/qt_serial_port_list.h"

namespace toolbox {

namespace {

ProgressDisplay progressDisplay(bool quiet)
{
    // --quiet wins over everything; otherwise a terminal on stdout gets Terminal and a pipe or
    // file gets Lines.
    if (quiet)
        return ProgressDisplay::Quiet;
    return ::isatty(STDOUT_FILENO) ? ProgressDisplay::Terminal : ProgressDisplay::Lines;
}

ConsoleView::Clock steadySeconds()
{
    // Seconds on the steady clock as a double; its epoch has no meaning, so only differences
    // between calls count.
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

}  // namespace

SessionOptions sessionOptions(const TransferOptions& options, const ProgramContext& context)
{
    // The trace given on the command line wins; an empty one falls back to the environment's trace
    // file.
    return {options.port, context.portOverrides, options.trace.empty() ? context.traceFile : options.trace,
            options.quiet};
}

std::optional<Problem> traceProblem(const std::filesystem::path& trace)
{
    if (trace.empty())
        return std::nullopt;
    // Opened for appending, so an existing trace is kept, not truncated, and a missing one is
    // created.
    std::ofstream file(trace, std::ios::app);
    if (file)
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::TraceNotWritable, trace);
    // The errno left by the failed open goes with the problem.
    problem.error = errno;
    return problem;
}

TransferSession::TransferSession(const SessionOptions& options)
{
    m_port = std::make_unique<QtSerialLine>();
    // The line used for the transfer is the bare port unless a trace wraps it below.
    m_line = m_port.get();
    if (!options.trace.empty()) {
        // A trace that cannot be opened leaves the line untraced without a word; traceProblem is
        // the check made beforehand.
        m_traceLog.open(options.trace, std::ios::app);
        if (m_traceLog) {
            m_traced = std::make_unique<TracedSerialLine>(*m_port, m_traceLog);
            m_line = m_traced.get();
        }
    }
    m_view = std::make_unique<ConsoleView>(std::cout, progressDisplay(options.quiet), steadySeconds());
    const QtSerialPortList portList;
    // A port that cannot be looked up is kept as a refusal and reported only by run(), so building
    // a session does not fail.
    Result<PortChoice> lookup = PortDirectory(portList, options.portOverrides).lookUp(options.port);
    if (lookup)
        m_chosen = std::move(lookup).value();
    else
        m_portRefusal = lookup.problem();
    // Cancels the transfer at once: nothing more is sent, the port closes.
    m_interrupts = std::make_unique<InterruptWatch>(*m_line);
}

TransferSession::~TransferSession() = default;

CommandOutcome TransferSession::run(const TransferProfile& profile, const Transfer& transfer)
{
    // A signal before the transfer starts means nothing is sent at all.
    if (m_interrupts->signalNumber() != 0)
        return interrupted();
    // No chosen port means the lookup failed, so m_portRefusal holds its problem.
    if (!m_chosen)
        return failedWith(*m_portRefusal);
    TransferDisplay display(*m_view, profile.texts, *m_chosen, profile.settings.blockCount);
    const DownloadResult result = transfer(*m_line, *m_chosen, display);
    // The display's closing text is made before the port closes and becomes the command's message
    // unless something overrides it.
    const std::string ending = display.finish(result.report);
    // A transfer that ended on a time-out leaves the port open, as the window
    // does; the command line is done with it either way.
    m_line->close();
    return outcomeOf(result, ending);
}

CommandOutcome TransferSession::outcomeOf(const DownloadResult& result, const std::string& ending)
{
    // A signal counts first: even a transfer that ended on its own is then reported as
    // interrupted.
    if (m_interrupts->signalNumber() != 0) {
        m_view->finish();
        return interrupted();
    }
    // A failure after the transfer outranks the transfer's own report.
    if (result.afterTransfer) {
        // Shown as the window shows it: the transfer's own last message goes
        // before it.
        const std::string message = problemMessage(*result.afterTransfer);
        m_view->showMessage(message);
        m_view->finish();
        return {exitStatusOf(result.afterTransfer->kind), message};
    }
    m_view->finish();
    // The report's problem sets the exit status, while the message stays the display's ending.
    if (result.report.problem)
        return {exitStatusOf(result.report.problem->kind), ending};
    // Blocks the device never answered: it may not hold the image.
    return {result.report.unansweredBlocks > 0 ? DeviceFailed : Done, ending};
}

CommandOutcome TransferSession::interrupted()
{
    const int signalNumber = m_interrupts->signalNumber();
    // SIGINT is named Ctrl+C; any other signal is reported as "Terminated".
    return {interruptedStatus(signalNumber),
            std::string(signalNumber == SIGINT ? "Interrupted by Ctrl+C" : "Terminated") +
                ": nothing more was sent and the port is closed"};
}

}  // namespace toolbox
