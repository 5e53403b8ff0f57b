#include "meter_download.h"

#include "link/file_in_place.h"

namespace toolbox {

TransferResult runMeterDownload(BlockTransfer& transfer, Image& PlanImage, const std::filesystem::path& programDir)
{
    const TransferResult result = transfer.run(PlanImage, meterDownloadProfile());
    if (result.outcome != TransferOutcome::Completed)
        return result;
    const std::span<const std::uint8_t> sent(PlanImage.data(), MeterDownloadBytes);
    if (const auto problem = writeInPlace(programDir / DumpFileName, sent))
        transfer.link().view().showMessage("Download complete, but " + *problem);
    return result;
}

}  // namespace toolbox
