// "Restore": puts the meter back into its factory state by sending the factory
// image (453 blocks, 200 ms resend pause, channel count 229).
#pragma once

#include "link/block_transfer.h"
#include "meter/factory_image_file.h"
#include "meter/plan_image.h"

namespace toolbox::meter {

constexpr int RestoreImageBytes = 60000;  // offsets 0..59999 come from the file
constexpr int FactoryChannelCount = 229;

TransferProfile factoryRestoreProfile();

// Fills PlanImage offsets 0..59999 from the factory file and sends it. A
// missing or short file stops before the port is opened, with a message.
TransferResult runFactoryRestore(BlockTransfer& transfer, Image& PlanImage, const FactoryImageFile& factoryFile);

}  // namespace toolbox::meter
