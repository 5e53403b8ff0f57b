// SPDX-License-Identifier: GPL-3.0-or-later
// What devsim tells about one transfer: a line on stdout and the --report file.
#pragma once

#include <chrono>
#include <string>

#include "sim/device_model.h"

namespace toolbox::devsim {

// How a transfer ended: the end byte, devsim hanging up (a fault it was
// told to show), or the tool closing the port part-way (it gave up).
enum class TransferEnd { Finished, HungUp, LeftByTheTool };

struct TransferSummary {
    TransferEnd end = TransferEnd::Finished;
    int lastBlock = 0;     // the last block that arrived before the end
    int blocksAccepted = 0;
    int framesNaked = 0;
    int resends = 0;
    long bytesReceived = 0;
    std::chrono::nanoseconds timeTaken{};  // from the byte 100 to the end byte or hang-up
    // How much later than their line time the answers went out: the share
    // of the transfer time that is devsim's own.
    std::chrono::nanoseconds answersLate{};
    std::chrono::nanoseconds latestAnswer{};

    static TransferSummary of(const DeviceModel& model, TransferEnd end, std::chrono::nanoseconds timeTaken);
};

// "transfer finished: 479 blocks accepted, 0 frames NAKed, 0 resends,
// 63709 bytes received, 19.482 s, answers late 0.021 s in all"
std::string summaryLine(const TransferSummary& summary);

// One "name: value" line each.
std::string reportText(const TransferSummary& summary);

}  // namespace toolbox::devsim
