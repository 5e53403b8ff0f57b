// SPDX-License-Identifier: GPL-3.0-or-later
// The project's own scan of an .ods table: any bytes give the repeated rows
// and formula results, or what liborcus throws on a broken zip or XML.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "finder/workbook/ods_table_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        toolbox::finder::scanOdsTable(std::string_view(reinterpret_cast<const char*>(data), size), "Sheet1");
    } catch (const std::exception&) {
    }
    return 0;
}
