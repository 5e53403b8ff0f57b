// SPDX-License-Identifier: GPL-3.0-or-later
// The device's end of the download exchange: answers the byte 100 with its 512
// handshake bytes, checks each 133-byte frame (SOH, number, complement, 128
// data bytes, CRC-16/XMODEM high then low), answers 6 or 0x15, stores the
// accepted blocks in order and ends the transfer on the byte 4. Faults can be
// switched on to try the tool's resend and failure paths. Used in-process by
// the simulated platform and behind a pseudo-terminal by devsim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device_side.h"

namespace toolbox {

// Faults of a misbehaving device. Block numbers count the blocks of one
// transfer from 1 (block 256 is the 256th block, though its frame says 0).
struct DeviceFaults {
    // Answers 0x15 to the first `nakTimes` good frames of block `nakBlock`.
    int nakBlock = 0;
    int nakTimes = 0;
    // Answers the first good frame of block `mixedAnswerBlock` with two bytes
    // in one write: 0x06 0x15 (a refusal, as the last byte counts) or, with
    // `mixedAckLast`, 0x15 0x06 (an acceptance).
    int mixedAnswerBlock = 0;
    bool mixedAckLast = false;
    // Answers block `silentAfterBlock`, then no frame any more.
    int silentAfterBlock = 0;
    // Sends only the first `handshakeBytes` bytes of the handshake answer.
    std::optional<int> handshakeBytes;
    // Takes block `hangUpAfterBlock`, leaves it unanswered and puts the line down.
    int hangUpAfterBlock = 0;
};

enum class FrameVerdict {
    Accepted,       // a new block, stored and acknowledged
    Repeated,       // the last accepted block again: acknowledged, not stored
    BadComplement,  // refused: byte 2 is not 255 minus byte 1
    BadCrc,         // refused: the CRC does not match the data
    WrongNumber,    // refused: neither the next block nor the last one
    Refused,        // refused by an injected fault
    Unanswered,     // the device had stopped answering
};

struct FrameRecord {
    int block = 0;            // the block the frame stood for; 0 when unknown
    std::uint8_t number = 0;  // the number byte as received
    FrameVerdict verdict = FrameVerdict::Accepted;
    std::vector<std::uint8_t> answer;  // what the device sent back
};

class DeviceModel : public DeviceSide {
public:
    static constexpr std::uint8_t HandshakeByte = 100;
    static constexpr std::uint8_t StartOfBlock = 1;
    static constexpr std::uint8_t EndOfTransfer = 4;
    static constexpr std::uint8_t Ack = 0x06;
    static constexpr std::uint8_t Nak = 0x15;
    static constexpr int HandshakeLength = 512;
    static constexpr int DataLength = 128;
    static constexpr int FrameLength = 133;

    // The handshake answer by default: (k * 7 + 3) & 0xFF for k = 0..511, so
    // byte 0 is 3 (not 6) and neighbouring bytes differ.
    static std::vector<std::uint8_t> defaultHandshake();

    explicit DeviceModel(DeviceFaults faults = {}, std::vector<std::uint8_t> handshake = defaultHandshake());

    std::vector<std::uint8_t> onByte(std::uint8_t byte) override;
    bool hungUp() const override { return m_hungUp; }

    // The running (or last) transfer, from its byte 100 on.
    int transfersStarted() const { return m_transfersStarted; }
    bool finished() const { return m_finished; }
    // The accepted blocks' data, in order.
    const std::vector<std::uint8_t>& image() const { return m_image; }
    int blocksAccepted() const { return static_cast<int>(m_image.size()) / DataLength; }
    const std::vector<FrameRecord>& frames() const { return m_frames; }
    // How often block n (from 1) arrived as a complete frame.
    int timesReceived(int block) const;
    // Frames whose answer ended in 0x15.
    int framesNaked() const;
    // Frames that carried the same number as the frame before them.
    int resends() const { return m_resends; }
    // Bytes taken from the line since the byte 100, that byte included.
    long bytesReceived() const { return m_bytesReceived; }
    const std::vector<std::uint8_t>& handshake() const { return m_handshake; }

private:
    void startTransfer();
    std::vector<std::uint8_t> takeFrame();
    // The block a frame numbered `number` stands for, or 0.
    int blockFor(std::uint8_t number) const;
    void takeNextBlock(FrameRecord& record, std::span<const std::uint8_t> data);

    DeviceFaults m_faults;
    std::vector<std::uint8_t> m_handshake;

    bool m_inTransfer = false;
    bool m_finished = false;
    bool m_hungUp = false;
    bool m_silent = false;
    int m_transfersStarted = 0;
    std::vector<std::uint8_t> m_frame;  // the frame being received
    std::vector<std::uint8_t> m_image;
    std::vector<FrameRecord> m_frames;
    int m_naksInjected = 0;
    bool m_mixedAnswerSent = false;
    int m_resends = 0;
    long m_bytesReceived = 0;
};

}  // namespace toolbox
