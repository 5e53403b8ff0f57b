// The finder download: sends the device image file "qkovl.dat" from the
// program directory (453 blocks), read afresh at every download.
#pragma once

#include <filesystem>

#include "link/block_transfer.h"

namespace toolbox {

constexpr const char* DeviceImageFileName = "qkovl.dat";

TransferResult runFinderDownload(BlockTransfer& transfer, const std::filesystem::path& programDir);

}  // namespace toolbox
