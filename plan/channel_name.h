// SPDX-License-Identifier: GPL-3.0-or-later
// A channel's name as both devices store it: only the allowed characters of
// the typed name, in their order, the first 20 of them, padded with spaces.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace toolbox {

constexpr int ChannelNameLength = 20;
using ChannelName = std::array<std::uint8_t, ChannelNameLength>;

// Digits, ASCII letters of either case, ".", "-", "/" and space.
constexpr std::string_view AllowedNameCharacters =
    "0123456789aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ.-/ ";

// `text` is single-byte (Latin-1) text; any other byte is dropped.
ChannelName channelName(std::string_view text);

}  // namespace toolbox
