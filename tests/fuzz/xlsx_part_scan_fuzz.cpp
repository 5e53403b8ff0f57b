// SPDX-License-Identifier: GPL-3.0-or-later
// The project's own scan of an .xlsx relationships part: any text is
// answered, in one pass.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "finder/workbook/xlsx_part_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    toolbox::finder::namesCellPartByAbsolutePath(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
