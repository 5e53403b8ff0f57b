// SPDX-License-Identifier: GPL-3.0-or-later
// The reader program's side: a workbook of any bytes opened by the readers of
// all three formats, the plan sheet's cells written as the reader's answer.
#include "finder/reader_exchange.h"
#include "finder/workbook/workbook_import.h"
#include "finder/workbook_reader.h"
#include "fuzz_files.h"

using namespace toolbox;
using namespace toolbox::finder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxWorkbookBytes)
        return -1;  // refused before reading
    const std::filesystem::path workbook = fuzz::writeInput("workbook", data, size);
    try {
        writeReaderAnswer(openPlanWorkbookInProcess(workbook));
    } catch (const std::exception&) {
        // The reader program's main reports these as its answer.
    }
    return 0;
}
