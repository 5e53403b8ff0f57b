// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_download.h"

#include "plan/file_in_place.h"
#include "plan/file_replacement.h"

namespace toolbox::meter {

TransferProfile meterDownloadProfile()
{
    TransferProfile profile;
    profile.settings.blockCount = MeterDownloadBytes / BlockSize;  // 479: image offsets 0..61311
    profile.settings.resendPause = millis(500);
    profile.settings.takeHandshakeAnswer = placeHandshakeAnswer;
    profile.texts.name = "Download";
    profile.texts.device = "meter";
    profile.texts.handshakeFailed = "Download failed               ";
    profile.texts.blockFailed = "Download failed ";
    profile.texts.finished = "Download Complete              ";
    return profile;
}

Result<> dumpFileWritable(const std::filesystem::path& programDir)
{
    const std::filesystem::path path = programDir / DumpFileName;
    if (const auto failure = checkReplaceable(path)) {
        Problem notWritable = problemOf(ProblemKind::MeterDumpFileNotWritable, path);
        notWritable.reason = describe(*failure);  // plan/'s sentence, until it gives the facts
        return notWritable;
    }
    return done();
}

DownloadResult sendMeterImage(SerialLine& line, const PortChoice& port, Image& image,
                              const std::filesystem::path& programDir, TransferEvents& events)
{
    DownloadResult result{runTransfer(line, port, image, meterDownloadProfile().settings, events), std::nullopt};
    if (result.report.problem)
        return result;
    const std::span<const std::uint8_t> sent(image.data(), MeterDownloadBytes);
    const std::filesystem::path path = programDir / DumpFileName;
    if (const auto failure = writeInPlace(path, sent)) {
        result.afterTransfer = problemOf(ProblemKind::MeterDumpFileNotWritten, path);
        result.afterTransfer->reason = *failure;  // plan/'s sentence, until it gives the facts
    }
    return result;
}

}  // namespace toolbox::meter
