// SPDX-License-Identifier: GPL-3.0-or-later
// The calling side: any bytes as the reader's answer are refused or give a
// sheet or the reader's refusal, which is put into words as the windows and
// the command line show it; the import and the check of a sheet end in a
// plan or a problem.
#include <string_view>

#include "messages/problem_message.h"
#include "finder/plan_import.h"
#include "finder/plan_sheet_check.h"
#include "finder/reader_exchange.h"

using namespace toolbox::finder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto answer = readReaderAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    if (!answer->sheet) {
        if (answer->problem)
            toolbox::problemMessage(*answer->problem);
        return 0;
    }
    FinderPlan plan;
    (void)importPlanSheet(*answer->sheet, plan);
    checkPlanSheet(*answer->sheet);
    return 0;
}
