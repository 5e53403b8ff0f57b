// SPDX-License-Identifier: GPL-3.0-or-later
// The calling side: any bytes as the reader's answer are refused or give a
// sheet, and the import and the check of that sheet end in a plan or a
// message.
#include <memory>
#include <string_view>

#include "finder/plan_import.h"
#include "finder/plan_sheet_check.h"
#include "finder/reader_exchange.h"

using namespace toolbox::finder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ReaderAnswer answer = readReaderAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (answer.malformed || !answer.opened.sheet)
        return 0;
    auto plan = std::make_unique<FinderPlan>();
    importPlanSheet(*answer.opened.sheet, *plan);
    checkPlanSheet(*answer.opened.sheet);
    return 0;
}
