// SPDX-License-Identifier: GPL-3.0-or-later
#include "printable_text.h"

namespace toolbox {

std::string printableText(std::string_view text)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 other than newline and tab, and DEL, become four characters in
        // lower-case hex (ESC as \x1b). Bytes 0x80 and up pass unchanged.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            shown += "\\x";
            shown += Digits[byte / 16];
            shown += Digits[byte % 16];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace toolbox
