// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_protocol.h"

#include <algorithm>

#include "crc16.h"

namespace toolbox {

namespace {

// A call on the line that did not end Ok ends the transfer: the exchange
// unwinds to runTransfer with the status.
struct LineEnded {
    LineStatus status;
};

class Exchange {
public:
    Exchange(SerialLine& line, Image& image, const TransferSettings& settings, TransferEvents& events,
             TransferReport& report)
        : m_line(line), m_image(image), m_settings(settings), m_events(events), m_report(report)
    {
    }

    // False when the device did not answer the start byte in time.
    bool handshake()
    {
        m_report.phase = TransferPhase::Handshake;
        m_line.discardInput();
        write(std::span(&StartByte, 1));
        const Micros deadline = m_line.now() + HandshakeTimeout;
        Bytes answer;
        while (answer.size() < HandshakeAnswerLength) {
            const std::size_t before = answer.size();
            check(m_line.read(answer, deadline));
            if (answer.size() == before)
                return false;
        }
        // What came beyond the answer is no answer to anything.
        m_line.discardInput();
        HandshakeAnswer& kept = m_report.handshakeAnswer.emplace();
        std::copy_n(answer.begin(), HandshakeAnswerLength, kept.begin());
        // The first block waits for a resend pause unless the answer starts with 6.
        m_lastAnswer = kept[0];
        return true;
    }

    // The block phase after the answer has its place in the image.
    // Nothing when every block was taken.
    std::optional<Problem> sendBlocks()
    {
        m_report.phase = TransferPhase::Blocks;
        m_events.handshakeAnswered();
        listenUntil(m_line.now() + PauseAfterHandshake);
        int unansweredSends = 0;  // in a row, up to the last send
        int firstUnanswered = 0;  // the block of the first of them
        for (int n = 1; n <= m_settings.blockCount; ++n) {
            bool answered = false;
            do {
                if (m_lastAnswer != Acknowledge)
                    listenUntil(m_line.now() + m_settings.resendPause);
                m_line.discardInput();
                m_line.discardOutput();
                write(blockFrame(m_image, n));
                answered = awaitAnswer();
                if (!answered && m_settings.answerWait == AnswerWait::UntilAnswered) {
                    Problem unanswered = problemOf(ProblemKind::BlockUnanswered);
                    unanswered.block = n;
                    return unanswered;
                }
                if (answered) {
                    unansweredSends = 0;
                } else {
                    if (unansweredSends++ == 0)
                        firstUnanswered = n;
                    if (unansweredSends == m_settings.stopAfterUnanswered) {
                        Problem silent = problemOf(ProblemKind::DeviceSilent);
                        silent.block = firstUnanswered;
                        silent.lastBlock = n;
                        silent.count = unansweredSends;
                        return silent;
                    }
                }
                listenUntil(m_line.now() + PauseAfterAnswer);
            } while (m_lastAnswer != Acknowledge);
            if (!answered)
                ++m_report.unansweredBlocks;
            m_report.blocksTaken = n;
            m_events.blockDone(n);
        }
        return std::nullopt;
    }

    // The end byte: once it is out the device has all it needs; a device
    // that hangs up after it does not undo the transfer.
    void sendEndByte()
    {
        write(std::span(&EndOfTransfer, 1));
    }

private:
    // Waits for a block's answer; its last byte is the answer that counts.
    bool awaitAnswer()
    {
        const Micros deadline = m_line.now() + AnswerTimeout;
        Bytes answer;
        check(m_line.read(answer, deadline));
        if (answer.empty())
            return false;
        take(answer);
        return true;
    }

    // A pause in which what the device still sends counts: an answer's last
    // byte may follow its first.
    void listenUntil(Micros end)
    {
        while (m_line.now() < end) {
            Bytes late;
            check(m_line.read(late, end));
            take(late);
        }
    }

    void take(const Bytes& bytes)
    {
        if (bytes.empty())
            return;
        m_lastAnswer = bytes.back();
        m_events.received(bytes);
    }

    void write(std::span<const std::uint8_t> bytes) { check(m_line.write(bytes)); }

    static void check(LineStatus status)
    {
        if (status != LineStatus::Ok)
            throw LineEnded{status};
    }

    SerialLine& m_line;
    Image& m_image;
    const TransferSettings& m_settings;
    TransferEvents& m_events;
    TransferReport& m_report;
    std::uint8_t m_lastAnswer = 0;
};

}  // namespace

std::array<std::uint8_t, 3 + BlockSize + 2> blockFrame(const Image& image, int n)
{
    std::array<std::uint8_t, 3 + BlockSize + 2> frame{};
    const auto number = static_cast<std::uint8_t>(n % 256);
    frame[0] = StartOfBlock;
    frame[1] = number;
    frame[2] = static_cast<std::uint8_t>(255 - number);
    const std::span<const std::uint8_t> data(image.data() + (n - 1) * BlockSize, BlockSize);
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    const std::uint16_t crc = crc16Xmodem(data);
    frame[3 + BlockSize] = static_cast<std::uint8_t>(crc >> 8);
    frame[4 + BlockSize] = static_cast<std::uint8_t>(crc & 0xFF);
    return frame;
}

TransferReport runTransfer(SerialLine& line, const PortChoice& port, Image& image, const TransferSettings& settings,
                           TransferEvents& events)
{
    TransferReport report;
    if (Result<> opened = line.open(port); !opened) {
        report.problem = opened.problem();
        events.portClosed();
        return report;
    }
    events.portOpened();
    Exchange exchange(line, image, settings, events, report);
    const auto closeLine = [&] {
        line.close();
        events.portClosed();
    };
    try {
        if (!exchange.handshake()) {
            report.problem = problemOf(ProblemKind::HandshakeUnanswered);
            return report;
        }
        if (settings.takeHandshakeAnswer)
            settings.takeHandshakeAnswer(image, *report.handshakeAnswer);
        report.problem = exchange.sendBlocks();
        if (report.problem && report.problem->kind == ProblemKind::BlockUnanswered)
            return report;
        if (!report.problem) {
            exchange.sendEndByte();
            line.drain();
        }
    } catch (const LineEnded& ended) {
        if (ended.status == LineStatus::Lost) {
            report.problem = portProblem(ProblemKind::PortLost, port, line.lostReason());
        } else {
            report.problem = problemOf(ProblemKind::TransferCancelled);
        }
    }
    closeLine();
    return report;
}

}  // namespace toolbox
