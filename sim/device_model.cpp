// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_model.h"

#include <algorithm>

#include "link/crc16.h"

namespace toolbox {

std::vector<std::uint8_t> DeviceModel::defaultHandshake()
{
    std::vector<std::uint8_t> bytes(HandshakeLength);
    for (int k = 0; k < HandshakeLength; ++k)
        bytes[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    return bytes;
}

DeviceModel::DeviceModel(DeviceFaults faults, std::vector<std::uint8_t> handshake)
    : m_faults(faults), m_handshake(std::move(handshake))
{
}

// The order of the checks matters: a hung-up device takes nothing, and inside a frame every byte,
// even 100 or 4, is data until all 133 are in, so the handshake and end bytes count only between
// frames.
std::vector<std::uint8_t> DeviceModel::onByte(std::uint8_t byte)
{
    if (m_hungUp)
        return {};
    if (m_inTransfer)
        ++m_bytesReceived;

    if (!m_frame.empty()) {
        m_frame.push_back(byte);
        return m_frame.size() == FrameLength ? takeFrame() : std::vector<std::uint8_t>{};
    }
    if (byte == HandshakeByte) {
        // Also mid-transfer: a tool that gave up starts over with this byte.
        startTransfer();
        // With no fault set all 512 bytes go back; a setting of 600 is clamped to 512 and -3 to 0,
        // which sends an empty answer.
        const int count = std::clamp(m_faults.handshakeBytes.value_or(HandshakeLength), 0, HandshakeLength);
        return {m_handshake.begin(), m_handshake.begin() + count};
    }
    if (!m_inTransfer)
        return {};  // nothing but the handshake byte opens a transfer
    // A non-empty m_frame sends the next 132 bytes straight to the frame branch above.
    if (byte == StartOfBlock) {
        m_frame.push_back(byte);
    } else if (byte == EndOfTransfer) {
        // From here on only the byte 100 is heard again.
        m_inTransfer = false;
        m_finished = true;
    }
    // Any other byte between frames is line noise.
    return {};
}

void DeviceModel::startTransfer()
{
    ++m_transfersStarted;
    m_inTransfer = true;
    m_finished = false;
    m_silent = false;
    m_image.clear();
    m_frames.clear();
    m_naksInjected = 0;
    m_mixedAnswerSent = false;
    m_resends = 0;
    // This is 1 and not 0 because the byte 100 that started the transfer counts too.
    m_bytesReceived = 1;
}

// Frame numbers wrap at 256 while blocks count on: with 255 blocks accepted, number 0 means block
// 256 and number 255 means block 255 again; with none accepted, number 0 gives 0.
int DeviceModel::blockFor(std::uint8_t number) const
{
    const int accepted = blocksAccepted();
    if (number == (accepted + 1) % 256)
        return accepted + 1;
    if (accepted > 0 && number == accepted % 256)
        return accepted;
    return 0;
}

std::vector<std::uint8_t> DeviceModel::takeFrame()
{
    std::vector<std::uint8_t> frame;
    frame.swap(m_frame);
    const std::uint8_t number = frame[1];
    // A resend is counted whatever the verdict, by comparing with the previous frame's number
    // only.
    if (!m_frames.empty() && m_frames.back().number == number)
        ++m_resends;

    FrameRecord record;
    record.number = number;
    record.block = blockFor(number);
    // Bytes 3..130 are the data, 131 and 132 the CRC, high byte first.
    const std::span<const std::uint8_t> data(frame.data() + 3, DataLength);
    const auto crc = static_cast<std::uint16_t>(frame[131] << 8 | frame[132]);

    // A silent device records the frame with an empty answer and stores nothing.
    if (m_silent) {
        record.verdict = FrameVerdict::Unanswered;
    } else if (frame[2] != 255 - number) {
        record.verdict = FrameVerdict::BadComplement;
        record.answer = {Nak};
    } else if (crc16Xmodem(data) != crc) {
        record.verdict = FrameVerdict::BadCrc;
        record.answer = {Nak};
    } else if (record.block == 0) {
        record.verdict = FrameVerdict::WrongNumber;
        record.answer = {Nak};
    } else if (record.block == blocksAccepted()) {
        // Its acknowledgement went astray: acknowledge again, keep one copy.
        record.verdict = FrameVerdict::Repeated;
        record.answer = {Ack};
    } else {
        takeNextBlock(record, data);
    }
    m_frames.push_back(record);
    return record.answer;
}

// A good frame of the next block: stored and acknowledged unless a fault
// says otherwise.
void DeviceModel::takeNextBlock(FrameRecord& record, std::span<const std::uint8_t> data)
{
    // Only good frames of the next block use up the fault: with nakBlock 3 and nakTimes 2, the
    // third good copy of block 3 is stored.
    if (record.block == m_faults.nakBlock && m_naksInjected < m_faults.nakTimes) {
        ++m_naksInjected;
        record.verdict = FrameVerdict::Refused;
        record.answer = {Nak};
        return;
    }
    record.verdict = FrameVerdict::Accepted;
    record.answer = {Ack};
    // Fires once per transfer, as startTransfer clears m_mixedAnswerSent.
    if (record.block == m_faults.mixedAnswerBlock && !m_mixedAnswerSent) {
        m_mixedAnswerSent = true;
        // The tool goes by the last byte of an answer.
        if (!m_faults.mixedAckLast) {
            record.verdict = FrameVerdict::Refused;
            record.answer = {Ack, Nak};
            return;
        }
        record.answer = {Nak, Ack};
    }
    // The image grows only here, so blocksAccepted rises by exactly one per accepted block.
    m_image.insert(m_image.end(), data.begin(), data.end());
    if (record.block == m_faults.silentAfterBlock)
        m_silent = true;
    // The block is kept but its answer dropped; m_hungUp then makes onByte ignore every later
    // byte.
    if (record.block == m_faults.hangUpAfterBlock) {
        m_hungUp = true;
        record.answer.clear();
    }
}

int DeviceModel::timesReceived(int block) const
{
    return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(),
                                          [block](const FrameRecord& f) { return f.block == block; }));
}

int DeviceModel::framesNaked() const
{
    return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(), [](const FrameRecord& f) {
        // Only the last byte counts, so an Ack-then-Nak answer is counted and Nak-then-Ack is not.
        return !f.answer.empty() && f.answer.back() == Nak;
    }));
}

}  // namespace toolbox
