// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_name.h"

namespace toolbox {

ChannelName channelName(std::string_view text)
{
    ChannelName name;
    name.fill(' ');
    std::size_t kept = 0;
    // Disallowed bytes take no slot. Once 20 characters are kept, the rest are ignored, so an
    // empty text gives 20 spaces.
    for (const char c : text) {
        if (kept < name.size() && AllowedNameCharacters.find(c) != std::string_view::npos)
            name[kept++] = static_cast<std::uint8_t>(c);
    }
    return name;
}

}  // namespace toolbox
