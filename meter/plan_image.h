// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's plan image: where the channel records and the channel count sit
// in the 64000 bytes, and "Save bin", which keeps the image as raw bytes.
#pragma once

#include <filesystem>
#include "plan/handshake_answer.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr int ChannelTableOffset = 1164;
constexpr int ChannelSlots = 229;  // 32 bytes each, up to offset 8491
constexpr int CountFieldOffset = 57342;  // high byte, then low byte
static_assert(CountFieldOffset + 2 == HandshakeAnswerOffset);

constexpr const char* SavedImageFileName = "temp.dat";
constexpr int SavedImageBytes = 60000;  // offsets 0..59999

// "Save bin": image offsets 0..59999 to "temp.dat" in `directory`, written in
// place (an existing longer file keeps its tail).
Result<> saveImageFile(const Image& image, const std::filesystem::path& directory);

}  // namespace toolbox::meter
