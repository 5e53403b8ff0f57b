// SPDX-License-Identifier: GPL-3.0-or-later
// The project's own look into an .xlsx workbook's relationships parts, before
// liborcus reads it: liborcus 0.17 follows no relationship that names its
// part by an absolute path.
#pragma once

#include <string_view>

namespace toolbox::finder {

// Whether a relationships part names the workbook, a worksheet or the shared
// strings by an absolute path (other parts, styles or document properties, the
// cells do without).
bool namesCellPartByAbsolutePath(std::string_view relationships);

}  // namespace toolbox::finder
