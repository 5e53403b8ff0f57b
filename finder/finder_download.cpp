// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_download.h"

namespace toolbox::finder {

TransferProfile finderDownloadProfile()
{
    TransferProfile profile;
    profile.name = "Download";
    profile.blockCount = 453;  // image offsets 0..57983
    profile.resendPauseMs = 500;
    profile.device = "finder";
    profile.handshakeTimeoutMessage = "Download Failure of  Hn4 .....";
    profile.blockTimeoutMessage = "Download Failure of  Hn4.....";
    profile.finishedMessage = " End ";
    return profile;
}

TransferResult runFinderDownload(BlockTransfer& transfer, Image& image)
{
    return transfer.run(image, finderDownloadProfile());
}

}  // namespace toolbox::finder
