// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin1_text.h"

namespace toolbox::finder {

namespace {

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    // Examples: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, and a stray continuation byte such as
    // 0xA9 gives 0.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

std::string utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = sequenceLength(lead);
        // A sequence cut off by the end of the text, or with a byte that is not a continuation,
        // counts as broken.
        bool complete = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; complete && k < length; ++k)
            complete = isContinuation(static_cast<unsigned char>(utf8[i + k]));
        // A broken sequence costs one '?' and one byte only, so the next byte is tried as a lead
        // of its own.
        if (!complete) {
            latin1 += '?';
            ++i;
            continue;
        }
        // The lead keeps its low 7 − length bits (0x7F >> 2 = 0x1F for two bytes); C3 A9 gives
        // (0x03 << 6) | 0x29 = 0xE9.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // An over-long two-byte form of a plain character is not valid UTF-8.
        const bool latin1Character = code <= 0xFF && (length == 1 || code >= 0x80);
        // A character above 0xFF, such as the three-byte € (0x20AC), becomes a single '?' for the
        // whole sequence.
        latin1 += latin1Character ? static_cast<char>(code) : '?';
        i += length;
    }
    return latin1;
}

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte from 0x80 up becomes two bytes: 0xE9 gives 0xC3 0xA9.
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

}  // namespace toolbox::finder
