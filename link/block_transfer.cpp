// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_transfer.h"

#include "crc16.h"
#include "hex_text.h"

namespace toolbox {

BlockTransfer::BlockTransfer(SerialLink& link) : m_link(link) {}

TransferResult BlockTransfer::run(Image& image, const TransferProfile& profile)
{
    // Checked before the bracket is built, so a refused call never ends the transfer that is
    // already running.
    if (m_link.transferRunning())
        return {TransferOutcome::Busy};

    // Begins the transfer on construction and ends it on every way out of run(), including the
    // returns and the caught TransferStopped below.
    struct Bracket {
        SerialLink& link;
        explicit Bracket(SerialLink& l) : link(l) { link.beginTransfer(); }
        ~Bracket() { link.endTransfer(); }
    } bracket(m_link);

    TransferView& view = m_link.view();
    TransferState& state = m_link.state;
    // Reset on each run, since one BlockTransfer can run many transfers in a row.
    m_unansweredBlocks = 0;
    m_failedMessage.clear();
    try {
        m_link.OpenUart();
        if (!m_link.portIsOpen())
            return {TransferOutcome::PortNotOpened};
        view.showProgress(ProgressMaximum, profile.blockCount);
        view.showMessage("Please Wait .....");

        // Set before each phase, so that failure() and the catch below both use the text of the
        // phase that is running.
        m_failedMessage = profile.handshakeTimeoutMessage;
        if (!Handshake(image, failure(profile, "did not answer the start byte")))
            return {TransferOutcome::TimedOut};
        m_failedMessage = profile.blockTimeoutMessage;
        if (profile.afterHandshake)
            profile.afterHandshake(image);
        view.showMessage("Download ......");
        m_link.UserDelay(AfterHandshakeDelayMs);
        state.RxMode = 0;

        const TransferOutcome blocks = SendBlocks(image, profile);
        // Only Unanswered closes the port here; with TimedOut the port stays open.
        if (blocks == TransferOutcome::Unanswered)
            m_link.CloseUart();  // the device is gone: nothing more to say to it
        if (blocks != TransferOutcome::Completed)
            return {blocks, m_unansweredBlocks};

        sendEndByte();
        if (m_unansweredBlocks == 0) {
            view.showMessage(profile.finishedMessage);
        } else {
            // Blocks the device never answered are no success to report.
            view.showMessage(profile.name + " finished, " + std::to_string(m_unansweredBlocks) +
                             (m_unansweredBlocks == 1 ? " block" : " blocks") + " not acknowledged");
        }
        view.setProgress(0);
        m_link.drainOutput();
        m_link.CloseUart();
        return {TransferOutcome::Completed, m_unansweredBlocks};
    } catch (const TransferStopped& stopped) {
        // TransferStopped comes from the link calls inside the try. The port-lost text is shown
        // only once a phase text has been set, so a stop before the handshake adds nothing to the
        // message line.
        m_link.disarmTimeout();
        // The designed failure, then what the port said.
        if (stopped.reason == StopReason::PortLost && !m_failedMessage.empty())
            view.showMessage(m_failedMessage + ": " + m_link.lostMessage());
        return {TransferOutcome::Stopped, m_unansweredBlocks};
    }
}

void BlockTransfer::sendEndByte()
{
    // OUTCOM, taken apart: once the end byte is out, the device has all it
    // needs, and a device that hangs up now does not undo the transfer.
    m_link.OUTCOMf(EndOfTransfer);
    try {
        // A lost port after the end byte is swallowed; any other stop, such as a closed window,
        // still ends the transfer.
        m_link.PauseTicks(1);
    } catch (const TransferStopped& stopped) {
        if (stopped.reason != StopReason::PortLost)
            throw;
    }
}

bool BlockTransfer::Handshake(Image& image, const std::string& timeoutMessage)
{
    TransferState& state = m_link.state;
    state.RxMode = 1;
    state.RxDone = false;
    state.RxCount = 0;
    state.RxExpected = ReplyLength;
    m_link.discardInput();
    m_link.OUTCOM(HandshakeByte);
    m_link.armTimeout(HandshakeTimeoutMs);

    // Checks before each wait, so an answer that came while the byte went
    // out is not left waiting for the next event.
    for (;;) {
        // TimedOut is tested before RxDone, so when both are set the time-out wins.
        if (state.TimedOut) {
            m_link.view().showMessage(timeoutMessage);
            return false;
        }
        if (state.RxDone)
            break;
        m_link.waitPass();
    }
    m_link.disarmTimeout();

    state.RxDone = false;
    for (int k = 0; k < ReplyLength; ++k)
        image[ReplyRegionOffset + k] = static_cast<std::uint8_t>(HexVal(state.RxData[k]));
    return true;
}

bool BlockTransfer::lastAnswerIsAcknowledge()
{
    // Reads the first entry of the last reply. Before block 1 this is still the handshake answer's
    // first entry, so block 1 waits resendPauseMs unless that entry gives 6.
    return HexVal(m_link.state.RxData[0]) == Acknowledge;
}

TransferOutcome BlockTransfer::SendBlocks(const Image& image, const TransferProfile& profile)
{
    int unansweredSends = 0;  // in a row, up to the last send
    int firstUnanswered = 0;  // the block the first of them carried
    for (int n = 1; n <= profile.blockCount; ++n) {
        bool answered = false;
        do {
            if (!lastAnswerIsAcknowledge())
                m_link.UserDelay(profile.resendPauseMs);
            // Twice: a byte may arrive between the first two discards.
            for (int pass = 0; pass < 2; ++pass) {
                m_link.discardInput();
                m_link.discardOutput();
            }
            m_link.state.RxDone = false;
            sendBlock(image, n);
            if (!awaitAnswer(profile, answered, n))
                return TransferOutcome::TimedOut;
            m_link.disarmTimeout();
            if (answered) {
                unansweredSends = 0;
            } else {
                // The post-increment marks the first miss in a row. For example, with
                // stopAfterUnanswered 3 and block 7 unanswered three times, firstUnanswered is 7
                // and the third miss stops the transfer. With 0 the count, already at least 1
                // after the increment, never matches.
                if (unansweredSends++ == 0)
                    firstUnanswered = n;
                if (unansweredSends == profile.stopAfterUnanswered) {
                    reportSilence(profile, firstUnanswered, n, unansweredSends);
                    return TransferOutcome::Unanswered;
                }
            }
            m_link.UserDelay(AfterAnswerDelayMs);
        } while (!lastAnswerIsAcknowledge());

        // Counted when the last send of this block had no answer.
        if (!answered)
            ++m_unansweredBlocks;
        m_link.view().setProgress(n);
    }
    return TransferOutcome::Completed;
}

void BlockTransfer::reportSilence(const TransferProfile& profile, int first, int last, int sends)
{
    // For example, first 7, last 7, sends 3 gives "block 7 (sent 3 times)", and first 5, last 7
    // gives "blocks 5 to 7".
    const std::string what = first == last
                                 ? "block " + std::to_string(first) + " (sent " + std::to_string(sends) + " times)"
                                 : "blocks " + std::to_string(first) + " to " + std::to_string(last);
    m_link.view().showMessage(profile.name + " stopped: the " + profile.device + " did not answer " + what);
    // The blocks before the silence are the last ones the device took.
    m_link.view().setProgress(first - 1);
}

void BlockTransfer::sendBlock(const Image& image, int n)
{
    // Block 257 is numbered 1, and its complement is 254.
    const auto number = static_cast<std::uint8_t>(n % 256);
    m_link.OUTCOMf(StartOfBlock);
    m_link.OUTCOMf(number);
    m_link.OUTCOMf(static_cast<std::uint8_t>(255 - number));

    auto& buffer = m_link.state.BlockBuf;
    // Block 1 starts at image byte 0, block 2 at 128.
    const int first = (n - 1) * BlockSize;
    for (int j = 1; j <= BlockSize; ++j) {
        const std::uint8_t byte = image[first + j - 1];
        m_link.OUTCOMf(byte);
        buffer[j] = byte;
    }
    const std::uint16_t crc = CRC16A(buffer);
    // The CRC goes high byte first: 0x1234 is sent as 0x12, then 0x34. OUTCOM lets pending events
    // run after each byte.
    m_link.OUTCOM(static_cast<std::uint8_t>(crc / 256));
    m_link.OUTCOM(static_cast<std::uint8_t>(crc % 256));
}

std::string BlockTransfer::failure(const TransferProfile& profile, const std::string& what) const
{
    return m_failedMessage + ": the " + profile.device + " " + what;
}

bool BlockTransfer::awaitAnswer(const TransferProfile& profile, bool& answered, int n)
{
    TransferState& state = m_link.state;
    m_link.armTimeout(BlockTimeoutMs);
    // Under UntilAnswered a time-out shows the message and ends the transfer. Under
    // AnswerOrTimeout it returns true with answered false.
    if (profile.answerWait == AnswerWait::UntilAnswered) {
        while (!state.RxDone) {
            m_link.waitPass();
            if (state.TimedOut) {
                m_link.view().showMessage(failure(profile, "did not answer block " + std::to_string(n)));
                return false;
            }
        }
    } else {
        while (!state.RxDone && !state.TimedOut)
            m_link.waitPass();
    }
    // When the answer and the time-out both arrive, the answer counts.
    answered = state.RxDone;
    return true;
}

}  // namespace toolbox
