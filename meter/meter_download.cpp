// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_download.h"

#include "plan/file_in_place.h"
#include "plan/file_replacement.h"

namespace toolbox::meter {

TransferProfile meterDownloadProfile()
{
    TransferProfile profile;
    profile.name = "Download";
    profile.blockCount = MeterDownloadBytes / BlockSize;  // 479: image offsets 0..61311
    profile.resendPauseMs = 500;
    profile.device = "meter";
    profile.handshakeTimeoutMessage = "Download failed               ";
    profile.blockTimeoutMessage = "Download failed ";
    profile.finishedMessage = "Download Complete              ";
    return profile;
}

std::optional<std::string> dumpFileRefusal(const std::filesystem::path& programDir)
{
    if (const auto failure = checkReplaceable(programDir / DumpFileName))
        return "Not sent: " + describe(*failure);
    return std::nullopt;
}

DownloadResult runMeterDownload(BlockTransfer& transfer, Image& PlanImage, const std::filesystem::path& programDir)
{
    DownloadResult result{transfer.run(PlanImage, meterDownloadProfile()), std::nullopt};
    if (result.transfer.outcome != TransferOutcome::Completed)
        return result;
    const std::span<const std::uint8_t> sent(PlanImage.data(), MeterDownloadBytes);
    if (const auto problem = writeInPlace(programDir / DumpFileName, sent))
        result.afterTransferFailure = "Download complete, but " + *problem;
    return result;
}

}  // namespace toolbox::meter
