// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_display.h"

namespace toolbox {

std::string openFailureMessage(const PortChoice& port, const OpenFailure& failure)
{
    if (failure.kind == OpenFailure::InUse)
        return port.label() + " is in use by another program";
    return "Cannot open " + port.label() + ": " + failure.reason;
}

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

void TransferDisplay::finish(const TransferReport& report)
{
    switch (report.outcome) {
    case TransferOutcome::Completed:
        if (report.unansweredBlocks == 0) {
            m_view.showMessage(m_texts.finished);
        } else {
            // Blocks the device never answered are no success to report.
            m_view.showMessage(m_texts.name + " finished, " + std::to_string(report.unansweredBlocks) +
                               (report.unansweredBlocks == 1 ? " block" : " blocks") + " not acknowledged");
        }
        m_view.setProgress(0);
        return;
    case TransferOutcome::PortNotOpened:
        m_view.showMessage(openFailureMessage(m_port, report.openFailure.value_or(OpenFailure{})));
        return;
    case TransferOutcome::HandshakeUnanswered:
        m_view.showMessage(failure(m_texts.handshakeFailed, "did not answer the start byte"));
        return;
    case TransferOutcome::BlockUnanswered:
        // The blocks the device took, whichever of them a view drew.
        m_view.setProgress(report.blocksTaken);
        m_view.showMessage(failure(m_texts.blockFailed, "did not answer block " + std::to_string(report.block)));
        return;
    case TransferOutcome::DeviceSilent: {
        const std::string what =
            report.block == report.lastBlock
                ? "block " + std::to_string(report.block) + " (sent " + std::to_string(report.sends) + " times)"
                : "blocks " + std::to_string(report.block) + " to " + std::to_string(report.lastBlock);
        m_view.showMessage(m_texts.name + " stopped: the " + m_texts.device + " did not answer " + what);
        // The blocks before the silence are the last ones the device took.
        m_view.setProgress(report.block - 1);
        return;
    }
    case TransferOutcome::PortLost: {
        m_view.setProgress(report.blocksTaken);  // as above
        const std::string lost = "Connection lost on " + m_port.label() + ": " + report.lostReason;
        m_view.showMessage(lost);
        // The designed failure of the phase, then what the port said.
        const std::string& designed =
            report.phase == TransferPhase::Handshake ? m_texts.handshakeFailed : m_texts.blockFailed;
        if (!designed.empty())
            m_view.showMessage(designed + ": " + lost);
        return;
    }
    case TransferOutcome::Cancelled:
        // The window is closing, or the command line says why it stopped.
        return;
    }
}

}  // namespace toolbox
