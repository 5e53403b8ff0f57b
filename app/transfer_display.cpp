// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_display.h"

#include "port_problem_message.h"

namespace toolbox {

TransferDisplay::TransferDisplay(TransferView& view, TransferTexts texts, PortChoice port, int blockCount)
    : m_view(view), m_texts(std::move(texts)), m_port(std::move(port)), m_blockCount(blockCount)
{
}

void TransferDisplay::portOpened()
{
    m_view.setLamp(true);
    m_view.showProgress(ProgressMaximum, m_blockCount);
    m_view.showMessage("Please Wait .....");
}

void TransferDisplay::handshakeAnswered()
{
    m_view.showMessage("Download ......");
}

void TransferDisplay::blockDone(int n)
{
    m_view.setProgress(n);
}

void TransferDisplay::received(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        m_view.logReplyByte(byte);
}

void TransferDisplay::portClosed()
{
    m_view.setLamp(false);
}

// "Download failed : the meter did not answer block 51".
std::string TransferDisplay::failure(const std::string& designed, const std::string& what) const
{
    return designed + ": the " + m_texts.device + " " + what;
}

std::string TransferDisplay::finish(const TransferReport& report)
{
    std::string last;
    const auto show = [&](const std::string& text) {
        m_view.showMessage(text);
        last = text;
    };
    if (!report.problem) {
        if (report.unansweredBlocks == 0) {
            show(m_texts.finished);
        } else {
            // Blocks the device never answered are no success to report.
            show(m_texts.name + " finished, " + std::to_string(report.unansweredBlocks) +
                 (report.unansweredBlocks == 1 ? " block" : " blocks") + " not acknowledged");
        }
        m_view.setProgress(0);
        return last;
    }
    const Problem& problem = *report.problem;
    switch (problem.kind) {
    case ProblemKind::PortInUse:
    case ProblemKind::PortNotOpened:
        show(portProblemMessage(problem));
        return last;
    case ProblemKind::HandshakeUnanswered:
        show(failure(m_texts.handshakeFailed, "did not answer the start byte"));
        return last;
    case ProblemKind::BlockUnanswered:
        // The blocks the device took, whichever of them a view drew.
        m_view.setProgress(report.blocksTaken);
        show(failure(m_texts.blockFailed, "did not answer block " + std::to_string(problem.block)));
        return last;
    case ProblemKind::DeviceSilent: {
        const std::string what =
            problem.block == problem.lastBlock
                ? "block " + std::to_string(problem.block) + " (sent " + std::to_string(problem.count) + " times)"
                : "blocks " + std::to_string(problem.block) + " to " + std::to_string(problem.lastBlock);
        show(m_texts.name + " stopped: the " + m_texts.device + " did not answer " + what);
        // The blocks before the silence are the last ones the device took.
        m_view.setProgress(problem.block - 1);
        return last;
    }
    case ProblemKind::PortLost: {
        m_view.setProgress(report.blocksTaken);  // as above
        const std::string lost = portProblemMessage(problem);
        show(lost);
        // The designed failure of the phase, then what the port said.
        const std::string& designed =
            report.phase == TransferPhase::Handshake ? m_texts.handshakeFailed : m_texts.blockFailed;
        if (!designed.empty())
            show(designed + ": " + lost);
        return last;
    }
    default:
        // Cancelled: the window is closing, or the command line says why it
        // stopped. No other kind ends a transfer.
        return last;
    }
}

}  // namespace toolbox
