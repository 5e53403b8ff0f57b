// SPDX-License-Identifier: GPL-3.0-or-later
// A running download as the user sees it, in a window or on a console: the
// port lamp, the progress, the device's answers for a log, and the message
// that says how it ended, made from the transfer's report in each tool's
// words.
#pragma once

#include <optional>
#include <string>

#include "app/transfer_view.h"
#include "link/download_protocol.h"
#include "problem/problem.h"

namespace toolbox {

// A tool's words for one kind of transfer.
struct TransferTexts {
    std::string name;    // "Download", "Restore": names the outcome messages
    std::string device;  // "meter": what answers
    // The designed failure texts; what went wrong is added after them.
    std::string handshakeFailed;
    std::string blockFailed;  // empty: a lost port is told in the port's words alone
    std::string finished;
};

// One kind of transfer of a tool: what goes on the line, and its words.
struct TransferProfile {
    TransferSettings settings;
    TransferTexts texts;
};

// How a download ended: the report of the line, and what failed after a
// good transfer (the device has the image, yet the download is not done).
struct DownloadResult {
    TransferReport report;
    std::optional<Problem> afterTransfer;
};

// The progress bar counts to this whatever the transfer sends.
constexpr int ProgressMaximum = 500;

class TransferDisplay : public TransferEvents {
public:
    TransferDisplay(TransferView& view, TransferTexts texts, PortChoice port, int blockCount);

    void portOpened() override;
    void handshakeAnswered() override;
    void blockDone(int n) override;
    void received(std::span<const std::uint8_t> bytes) override;
    void portClosed() override;

    // Shows how the transfer ended, and gives the last message shown (none
    // for a cancelled transfer): a console prints that one itself, on standard
    // output or standard error as the transfer's end decides.
    std::string finish(const TransferReport& report);

private:
    std::string failure(const std::string& designed, const std::string& what) const;

    TransferView& m_view;
    TransferTexts m_texts;
    PortChoice m_port;
    int m_blockCount;
};

}  // namespace toolbox
