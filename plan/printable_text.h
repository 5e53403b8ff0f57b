// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from the user's files (plan cells, workbook texts, file names) put
// on a terminal or a window: a control character could retitle the terminal,
// clear it or overwrite a line with a fake result, so each one is shown as
// its code ("\x1b"). Line ends and tabs between the lines of a message stay.
#pragma once

#include <string>
#include <string_view>

namespace toolbox {

std::string printableText(std::string_view text);

}  // namespace toolbox
