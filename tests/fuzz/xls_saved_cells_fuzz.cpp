// SPDX-License-Identifier: GPL-3.0-or-later
// The project's own BIFF8 walk: any bytes as a workbook stream give cells or
// a problem, never a read beyond the stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "finder/workbook/xls_saved_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of the input's exact size: AddressSanitizer sees a read past it.
    const std::unique_ptr<std::uint8_t[]> stream(new std::uint8_t[size]);
    std::copy(data, data + size, stream.get());
    toolbox::finder::xlsSavedCells(std::span(stream.get(), size), "Sheet1");
    return 0;
}
