// SPDX-License-Identifier: GPL-3.0-or-later
// The meter download: sends the plan image (479 blocks) and afterwards dumps the
// bytes sent to "testtxt.bin" in the program directory.
#pragma once

#include <filesystem>
#include "app/transfer_display.h"
#include "plan/handshake_answer.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr const char* DumpFileName = "testtxt.bin";
constexpr int MeterDownloadBytes = 61312;  // 479 blocks

// 479 blocks, 500 ms resend pause, the meter's messages.
TransferProfile meterDownloadProfile();

// Whether the dump of a download into `programDir` could be written, asked
// before anything is sent.
Result<> dumpFileWritable(const std::filesystem::path& programDir);

// Sends `image` on `line` through `port`; a dump that cannot be written
// after a completed transfer is the result's problem.
DownloadResult sendMeterImage(SerialLine& line, const PortChoice& port, Image& image,
                              const std::filesystem::path& programDir, TransferEvents& events);

}  // namespace toolbox::meter
