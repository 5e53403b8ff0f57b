// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_report.h"

#include <cstdio>

namespace toolbox::devsim {

TransferSummary TransferSummary::of(const DeviceModel& model, TransferEnd end, std::chrono::nanoseconds timeTaken)
{
    TransferSummary summary;
    summary.end = end;
    // The block number of the last frame the model holds, or 0 when it holds none; outcome() reads
    // 0 as "before block 1".
    summary.lastBlock = model.frames().empty() ? 0 : model.frames().back().block;
    summary.blocksAccepted = model.blocksAccepted();
    summary.framesNaked = model.framesNaked();
    summary.resends = model.resends();
    summary.bytesReceived = model.bytesReceived();
    summary.timeTaken = timeTaken;
    return summary;
}

namespace {

// Describes how the transfer ended, naming the last block for a hang-up or for a tool that left.
std::string outcome(const TransferSummary& summary)
{
    const std::string lastBlock = std::to_string(summary.lastBlock);
    switch (summary.end) {
    case TransferEnd::HungUp:
        return "hung up after block " + lastBlock;
    case TransferEnd::LeftByTheTool:
        return summary.lastBlock == 0 ? "left by the tool before block 1" : "left by the tool after block " + lastBlock;
    case TransferEnd::Finished:
        break;
    }
    return "finished";
}

std::string seconds(std::chrono::nanoseconds duration)
{
    char text[32];
    // duration<double> gives seconds with a fraction: 1234567890 ns prints as "1.235 s".
    std::snprintf(text, sizeof text, "%.3f s", std::chrono::duration<double>(duration).count());
    return text;
}

std::string milliseconds(std::chrono::nanoseconds duration)
{
    char text[32];
    // Kept for the single latest answer, which is sub-millisecond: one byte time of 260417 ns
    // prints as "0.260 ms".
    std::snprintf(text, sizeof text, "%.3f ms", std::chrono::duration<double, std::milli>(duration).count());
    return text;
}

}  // namespace

std::string summaryLine(const TransferSummary& summary)
{
    // The one-line form leaves out the latest answer's delay, which only the report file gives.
    return "transfer " + outcome(summary) + ": " + std::to_string(summary.blocksAccepted) + " blocks accepted, " +
           std::to_string(summary.framesNaked) + " frames NAKed, " + std::to_string(summary.resends) +
           " resends, " + std::to_string(summary.bytesReceived) + " bytes received, " +
           seconds(summary.timeTaken) + ", answers late " + seconds(summary.answersLate) + " in all";
}

// One "name: value" line per figure, each ending in a newline, written whole over the report file.
std::string reportText(const TransferSummary& summary)
{
    return "transfer: " + outcome(summary) + "\n" +
           "blocks accepted: " + std::to_string(summary.blocksAccepted) + "\n" +
           "frames NAKed: " + std::to_string(summary.framesNaked) + "\n" +
           "resends: " + std::to_string(summary.resends) + "\n" +
           "bytes received: " + std::to_string(summary.bytesReceived) + "\n" +
           "time taken: " + seconds(summary.timeTaken) + "\n" +
           "answers late: " + seconds(summary.answersLate) + " in all, at most " +
           milliseconds(summary.latestAnswer) + "\n";
}

}  // namespace toolbox::devsim
