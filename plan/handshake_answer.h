// SPDX-License-Identifier: GPL-3.0-or-later
// The 64000-byte image both devices store, as far as the tools share its
// layout: the device's handshake answer has its place at 0xE000..0xE1FF and
// goes back to the device with the blocks.
#pragma once

#include <algorithm>

#include "link/download_protocol.h"

namespace toolbox {

constexpr int HandshakeAnswerOffset = 57344;  // 0xE000

inline void placeHandshakeAnswer(Image& image, const HandshakeAnswer& answer)
{
    std::copy(answer.begin(), answer.end(), image.begin() + HandshakeAnswerOffset);
}

}  // namespace toolbox
