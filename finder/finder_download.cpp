// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_download.h"

namespace toolbox::finder {

TransferProfile finderDownloadProfile()
{
    TransferProfile profile;
    // 453 blocks × 128 bytes = 57984, so offsets 0..57983 go out and the last 6016 of the image's
    // 64000 bytes are not sent.
    profile.settings.blockCount = 453;  // image offsets 0..57983
    profile.settings.resendPause = millis(500);
    profile.settings.takeHandshakeAnswer = placeHandshakeAnswer;
    profile.texts.name = "Download";
    profile.texts.device = "finder";
    profile.texts.handshakeFailed = "Download Failure of  Hn4 .....";
    profile.texts.blockFailed = "Download Failure of  Hn4.....";
    profile.texts.finished = " End ";
    return profile;
}

TransferReport sendFinderImage(SerialLine& line, const PortChoice& port, Image& image, TransferEvents& events)
{
    // Only the profile's settings reach runTransfer; its texts are not passed on here.
    return runTransfer(line, port, image, finderDownloadProfile().settings, events);
}

}  // namespace toolbox::finder
