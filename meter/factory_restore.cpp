// SPDX-License-Identifier: GPL-3.0-or-later
#include "factory_restore.h"

namespace toolbox::meter {

TransferProfile factoryRestoreProfile()
{
    TransferProfile profile;
    profile.name = "Restore";
    profile.blockCount = 453;  // image offsets 0..57983
    profile.resendPauseMs = 200;
    profile.answerWait = AnswerWait::AnswerOrTimeout;
    // An unanswered block goes on; ten in a row mean the meter is gone, and
    // sending the rest (3 s each) would only keep the user waiting.
    profile.stopAfterUnanswered = 10;
    profile.device = "meter";
    profile.handshakeTimeoutMessage = "Download failed ";
    profile.finishedMessage = " Restore Complete                  ";
    profile.afterHandshake = [](Image& image) {
        image[CountFieldOffset] = FactoryChannelCount / 256;
        image[CountFieldOffset + 1] = FactoryChannelCount % 256;
    };
    return profile;
}

std::optional<ImageRefusal> prepareRestoreImage(const FactoryImageFile& factoryFile, Image& PlanImage)
{
    if (const auto problem = factoryFile.loadInto(PlanImage, RestoreImageBytes))
        return ImageRefusal{"Cannot restore: " + *problem};
    return std::nullopt;
}

TransferResult runFactoryRestore(BlockTransfer& transfer, Image& PlanImage)
{
    return transfer.run(PlanImage, factoryRestoreProfile());
}

}  // namespace toolbox::meter
