// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_download.h"

#include "plan/file_in_place.h"
#include "plan/file_replacement.h"

namespace toolbox::meter {

TransferProfile meterDownloadProfile()
{
    TransferProfile profile;
    // The division gives 479, and 479 blocks cover exactly the 61312 bytes that are dumped
    // afterwards.
    profile.settings.blockCount = MeterDownloadBytes / BlockSize;  // 479: image offsets 0..61311
    profile.settings.resendPause = millis(500);
    // The answer is placed as it is. The count field is left as buildImage set it, unlike in a
    // restore.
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
    // This is asked before sending so that no transfer runs whose dump could not be stored. The
    // stage marks the refusal as coming before sending.
    if (Result<> replaceable = checkReplaceable(programDir / DumpFileName); !replaceable) {
        Problem notSent = replaceable.problem();
        notSent.stage = ProblemStage::BeforeSending;
        return notSent;
    }
    return done();
}

DownloadResult sendMeterImage(SerialLine& line, const PortChoice& port, Image& image,
                              const std::filesystem::path& programDir, TransferEvents& events)
{
    DownloadResult result{runTransfer(line, port, image, meterDownloadProfile().settings, events), std::nullopt};
    // A failed transfer writes no dump.
    if (result.report.problem)
        return result;
    const std::span<const std::uint8_t> sent(image.data(), MeterDownloadBytes);
    // A dump failure leaves the completed transfer's report as it is and is reported separately,
    // marked as after the download.
    if (const Result<> written = writeInPlace(programDir / DumpFileName, sent); !written) {
        result.afterTransfer = written.problem();
        result.afterTransfer->stage = ProblemStage::AfterDownload;
    }
    return result;
}

}  // namespace toolbox::meter
