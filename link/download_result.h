// SPDX-License-Identifier: GPL-3.0-or-later
// How a download ended: what happened on the line, and what failed after a
// good transfer (the device has the image, yet the download is not done).
#pragma once

#include <optional>
#include <string>

#include "link/block_transfer.h"

namespace toolbox {

struct DownloadResult {
    TransferResult transfer;
    // After a completed transfer, the step that failed, in the words the
    // views show ("Download complete, but cannot write ...").
    std::optional<std::string> afterTransferFailure;
};

}  // namespace toolbox
