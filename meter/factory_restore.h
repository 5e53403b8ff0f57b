// SPDX-License-Identifier: GPL-3.0-or-later
// "Restore": puts the meter back into its factory state by sending the factory
// image (453 blocks, 200 ms resend pause, channel count 229).
#pragma once

#include "app/transfer_display.h"
#include "meter/factory_image_file.h"
#include "meter/plan_image.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr int RestoreImageBytes = 60000;  // offsets 0..59999 come from the file
constexpr int FactoryChannelCount = 229;

// 453 blocks, 200 ms resend pause, the count 229 put in with the handshake
// answer, an unanswered block passed on unless refused, ten unanswered sends
// in a row end it.
TransferProfile factoryRestoreProfile();

// Fills `image` offsets 0..59999 from the factory file; a missing or short
// file leaves it untouched and is refused.
Result<> prepareRestoreImage(const FactoryImageFile& factoryFile, Image& image);

// Sends the prepared image on `line` through `port`.
TransferReport sendRestoreImage(SerialLine& line, const PortChoice& port, Image& image, TransferEvents& events);

}  // namespace toolbox::meter
