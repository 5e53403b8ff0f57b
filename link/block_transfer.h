// SPDX-License-Identifier: GPL-3.0-or-later
// The download exchange over the serial link: the handshake (byte 100, a
// 512-byte answer written into the image's reply region), numbered 128-byte
// blocks with CRC-16, each sent until the device answers 6, then the end
// byte 4. Each tool brings its own profile: block count, pacing and messages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "serial_link.h"

namespace toolbox {

constexpr int ImageSize = 64000;
using Image = std::array<std::uint8_t, ImageSize>;

constexpr int BlockSize = 128;
constexpr int ReplyRegionOffset = 57344;  // 0xE000..0xE1FF
constexpr int ReplyLength = 512;
constexpr int ProgressMaximum = 500;

constexpr std::uint8_t HandshakeByte = 100;
constexpr std::uint8_t StartOfBlock = 1;
constexpr std::uint8_t Acknowledge = 6;
constexpr std::uint8_t EndOfTransfer = 4;

constexpr int HandshakeTimeoutMs = 2000;
constexpr int BlockTimeoutMs = 3000;
constexpr int AfterHandshakeDelayMs = 200;
constexpr int AfterAnswerDelayMs = 5;

// How a block's answer is awaited.
enum class AnswerWait {
    // Until the device answers; no answer within the time-out ends the transfer.
    UntilAnswered,
    // Until it answers or the time-out passes; an unanswered block counts as
    // acknowledged when the last answer was 6, and is sent again otherwise
    // (the factory restore's rule).
    AnswerOrTimeout,
};

struct TransferProfile {
    std::string name;  // "Download", "Restore": names the outcome messages
    int blockCount = 0;
    int resendPauseMs = 0;
    AnswerWait answerWait = AnswerWait::UntilAnswered;
    // With AnswerOrTimeout: this many sends in a row without any answer mean
    // the device is gone, and the transfer stops (0: it never stops).
    int stopAfterUnanswered = 0;
    std::string device;  // "meter": what answers, named in the messages
    // The designed failure texts; what went wrong is added after them.
    std::string handshakeTimeoutMessage;
    std::string blockTimeoutMessage;
    std::string finishedMessage;
    // Runs between the handshake and the block phase (may be empty).
    std::function<void(Image&)> afterHandshake;
};

enum class TransferOutcome {
    Completed,      // every block sent, end byte sent, port closed
    TimedOut,       // the time-out message is shown; the port stays open
    Unanswered,     // the device stopped answering: no end byte, port closed
    PortNotOpened,  // nothing was sent; the message line says why the port did not open
    Stopped,        // the window closed or the port was lost
    Busy,           // another transfer is running; nothing was done
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Completed;
    int unansweredBlocks = 0;  // blocks that went on without an answer
};

class BlockTransfer {
public:
    explicit BlockTransfer(SerialLink& link);

    // A transfer is running: run() refuses a second one inside it.
    bool running() const { return m_link.transferRunning(); }
    SerialLink& link() { return m_link; }

    // Opens the port, runs the handshake and the blocks of image, sends the
    // end byte, shows the outcome and closes the port on success. Inside a
    // running transfer it does nothing and returns Busy: the one guard
    // against a second transfer.
    TransferResult run(Image& image, const TransferProfile& profile);

    // The phases. Handshake: false when the time-out ended the transfer.
    // SendBlocks: Completed once every block is out, else TimedOut or
    // Unanswered, with the message shown.
    bool Handshake(Image& image, const std::string& timeoutMessage);
    TransferOutcome SendBlocks(const Image& image, const TransferProfile& profile);

private:
    // Frames block n (from 1) and sends it: SOH, n mod 256, its complement,
    // 128 data bytes, CRC high, CRC low.
    void sendBlock(const Image& image, int n);
    // Waits for block n's answer; false when the transfer must end.
    bool awaitAnswer(const TransferProfile& profile, bool& answered, int n);
    // The failure message of the phase running, then what went wrong:
    // "Download failed : the meter did not answer block 51".
    std::string failure(const TransferProfile& profile, const std::string& what) const;
    void sendEndByte();
    bool lastAnswerIsAcknowledge();
    // Says which of the last sends, blocks first to last, went unanswered.
    void reportSilence(const TransferProfile& profile, int first, int last, int sends);

    SerialLink& m_link;
    int m_unansweredBlocks = 0;
    std::string m_failedMessage;  // the designed failure text of the phase running
};

}  // namespace toolbox
