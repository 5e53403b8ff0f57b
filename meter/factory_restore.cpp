// SPDX-License-Identifier: GPL-3.0-or-later
#include "factory_restore.h"

namespace toolbox::meter {

TransferProfile factoryRestoreProfile()
{
    TransferProfile profile;
    profile.settings.blockCount = 453;  // image offsets 0..57983
    profile.settings.resendPause = millis(200);
    profile.settings.answerWait = AnswerWait::AnswerOrTimeout;
    // An unanswered block goes on; ten in a row mean the meter is gone, and
    // sending the rest (3 s each) would only keep the user waiting.
    profile.settings.stopAfterUnanswered = 10;
    profile.settings.takeHandshakeAnswer = [](Image& image, const HandshakeAnswer& answer) {
        placeHandshakeAnswer(image, answer);
        image[CountFieldOffset] = FactoryChannelCount / 256;
        image[CountFieldOffset + 1] = FactoryChannelCount % 256;
    };
    profile.texts.name = "Restore";
    profile.texts.device = "meter";
    profile.texts.handshakeFailed = "Download failed ";
    profile.texts.finished = " Restore Complete                  ";
    return profile;
}

Result<> prepareRestoreImage(const FactoryImageFile& factoryFile, Image& image)
{
    Result<> loaded = factoryFile.loadInto(image, RestoreImageBytes);
    if (!loaded) {
        Problem refused = loaded.problem();
        refused.stage = ProblemStage::PreparingRestore;
        return refused;
    }
    return done();
}

TransferReport sendRestoreImage(SerialLine& line, const PortChoice& port, Image& image, TransferEvents& events)
{
    return runTransfer(line, port, image, factoryRestoreProfile().settings, events);
}

}  // namespace toolbox::meter
