// SPDX-License-Identifier: GPL-3.0-or-later
// The plan is single-byte text (Latin-1); the workbook reader hands out UTF-8
// and the window shows UTF-8, so texts cross between the two here.
#pragma once

#include <string>
#include <string_view>

namespace toolbox::finder {

// Each character as its Latin-1 byte; a character beyond Latin-1, or a byte
// that is not valid UTF-8, becomes "?".
std::string utf8ToLatin1(std::string_view utf8);

std::string latin1ToUtf8(std::string_view latin1);

}  // namespace toolbox::finder
