#include "finder_download.h"

#include <fstream>
#include <memory>

namespace toolbox::finder {

TransferProfile finderDownloadProfile()
{
    TransferProfile profile;
    profile.name = "Download";
    profile.blockCount = 453;  // image offsets 0..57983
    profile.resendPauseMs = 500;
    profile.handshakeTimeoutMessage = "Download Failure of  Hn4 .....";
    profile.blockTimeoutMessage = "Download Failure of  Hn4.....";
    profile.finishedMessage = " End ";
    return profile;
}

TransferResult runFinderDownload(BlockTransfer& transfer, const std::filesystem::path& deviceImage)
{
    if (transfer.running())
        return {TransferOutcome::Busy};

    // A missing or cut-off file would send zeros into the device: refuse it.
    const std::string name = deviceImage.filename().string();
    auto image = std::make_unique<Image>();
    std::ifstream file(deviceImage, std::ios::binary);
    if (!file) {
        transfer.link().view().showMessage("Cannot download: " + name + " missing");
        return {TransferOutcome::NotStarted};
    }
    file.read(reinterpret_cast<char*>(image->data()), ImageSize);
    if (file.gcount() < ImageSize) {
        transfer.link().view().showMessage("Cannot download: " + name + " too short (" +
                                           std::to_string(file.gcount()) + " of " + std::to_string(ImageSize) +
                                           " bytes)");
        return {TransferOutcome::NotStarted};
    }
    return transfer.run(*image, finderDownloadProfile());
}

}  // namespace toolbox::finder
