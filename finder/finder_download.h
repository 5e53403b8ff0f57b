// SPDX-License-Identifier: GPL-3.0-or-later
// The finder download: sends the device image file "qkovl.dat" as the
// download has just patched it (453 blocks).
#pragma once

#include "app/transfer_display.h"
#include "plan/handshake_answer.h"

namespace toolbox::finder {

constexpr const char* DeviceImageFileName = "qkovl.dat";

// 453 blocks, 500 ms resend pause, the finder's messages.
TransferProfile finderDownloadProfile();

// Sends the prepared image (453 blocks of its 64000 bytes go out) on `line`
// through `port`.
TransferReport sendFinderImage(SerialLine& line, const PortChoice& port, Image& image, TransferEvents& events);

}  // namespace toolbox::finder
