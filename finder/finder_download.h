// The finder download: sends the device image file "qkovl.dat" from the
// program directory (453 blocks), read afresh at every download.
#pragma once

#include <filesystem>

#include "link/block_transfer.h"

namespace toolbox::finder {

constexpr const char* DeviceImageFileName = "qkovl.dat";

// 453 blocks, 500 ms resend pause, the finder's messages.
TransferProfile finderDownloadProfile();

// Sends the device image file (read afresh, 64000 bytes; 453 blocks of it go out).
TransferResult runFinderDownload(BlockTransfer& transfer, const std::filesystem::path& deviceImage);

}  // namespace toolbox::finder
