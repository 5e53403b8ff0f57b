// SPDX-License-Identifier: GPL-3.0-or-later
// The download exchange on a serial line: the handshake (the start byte 100,
// a 512-byte answer), numbered 128-byte blocks with a CRC-16, each sent until
// the device acknowledges it with 6, then the end byte 4. It reports how the
// exchange ended; the tools turn the report into their messages, and give
// the device's answer its place in their image before the blocks go out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "problem/problem.h"
#include "serial_line.h"

namespace toolbox {

constexpr int ImageSize = 64000;
using Image = std::array<std::uint8_t, ImageSize>;

constexpr int BlockSize = 128;
constexpr int HandshakeAnswerLength = 512;
using HandshakeAnswer = std::array<std::uint8_t, HandshakeAnswerLength>;

constexpr std::uint8_t StartByte = 100;
constexpr std::uint8_t StartOfBlock = 1;
constexpr std::uint8_t Acknowledge = 6;
constexpr std::uint8_t EndOfTransfer = 4;

constexpr Micros HandshakeTimeout = millis(2000);
constexpr Micros AnswerTimeout = millis(3000);
constexpr Micros PauseAfterHandshake = millis(200);
constexpr Micros PauseAfterAnswer = millis(5);

// How a block's answer is awaited.
enum class AnswerWait {
    // Until the device answers; no answer within the time-out ends the transfer.
    UntilAnswered,
    // Until it answers or the time-out passes; an unanswered block counts as
    // acknowledged when the last answer was 6, and is sent again otherwise
    // (the factory restore's rule).
    AnswerOrTimeout,
};

struct TransferSettings {
    int blockCount = 0;
    // Before a block goes out again (and before the first, unless the
    // handshake answer starts with 6).
    Micros resendPause = 0;
    AnswerWait answerWait = AnswerWait::UntilAnswered;
    // With AnswerOrTimeout: this many sends in a row without any answer mean
    // the device is gone, and the transfer stops (0: it never stops).
    int stopAfterUnanswered = 0;
    // Puts the handshake answer into the image before the blocks go out.
    std::function<void(Image&, const HandshakeAnswer&)> takeHandshakeAnswer;
};

// The end byte belongs to the block phase.
enum class TransferPhase { Opening, Handshake, Blocks };

struct TransferReport {
    // Nothing when every block was sent, the end byte too, and the line is
    // closed. Otherwise: PortInUse or PortNotOpened (nothing was sent),
    // HandshakeUnanswered or BlockUnanswered (the line stays open),
    // DeviceSilent, PortLost or TransferCancelled (the line is closed).
    std::optional<Problem> problem;
    TransferPhase phase = TransferPhase::Opening;  // where it ended
    // Blocks that went on without an answer (AnswerOrTimeout).
    int unansweredBlocks = 0;
    // Blocks the device has taken, from the first.
    int blocksTaken = 0;
    std::optional<HandshakeAnswer> handshakeAnswer;
};

// What a transfer tells while it runs, on the thread that runs it.
class TransferEvents {
public:
    virtual ~TransferEvents() = default;
    virtual void portOpened() {}
    virtual void handshakeAnswered() {}
    // Block n (from 1) is done: acknowledged, or passed on unanswered.
    virtual void blockDone(int) {}
    // Bytes the device sent after the handshake (its answers), as they came.
    virtual void received(std::span<const std::uint8_t>) {}
    virtual void portClosed() {}
};

// Opens `port` on `line`, runs the exchange with `image` and closes the line
// unless the device merely failed to answer in time.
TransferReport runTransfer(SerialLine& line, const PortChoice& port, Image& image, const TransferSettings& settings,
                           TransferEvents& events);

// Block n (from 1) of `image` as it goes on the line: SOH, n mod 256, its
// complement, 128 data bytes, CRC-16 high, CRC-16 low.
std::array<std::uint8_t, 3 + BlockSize + 2> blockFrame(const Image& image, int n);

}  // namespace toolbox
