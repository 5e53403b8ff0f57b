// SPDX-License-Identifier: GPL-3.0-or-later
// Names compared as a spreadsheet or a user does, without regard to the case
// of their ASCII letters: sheet names, LNB aliases, file extensions.
#pragma once

#include <string_view>

namespace toolbox {

bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace toolbox
