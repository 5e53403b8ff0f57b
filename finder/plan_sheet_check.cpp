// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_sheet_check.h"

#include "finder/plan_import.h"
#include "finder/plan_records.h"

namespace toolbox::finder {

// The plan's length, then the rows as the import walks them, each with every fault of its cells and
// the frequency the record file would refuse.
PlanSheetCheck checkPlanSheet(const PlanSheet& sheet)
{
    PlanSheetCheck check;
    if (auto fault = entryCountFault(planEntryCount(sheet)))
        check.faults.push_back(std::move(*fault));
    for (int row = FirstPlanRow;; ++row) {
        PlanRowConversion converted = convertPlanRow(sheet, row);
        for (Problem& fault : converted.faults)
            check.faults.push_back(std::move(fault));
        if (auto fault = recordFrequencyFault(converted.channel, static_cast<std::size_t>(check.entries)))
            check.faults.push_back(std::move(*fault));
        ++check.entries;
        if (!planGoesOnAfter(sheet, row))
            break;
    }
    return check;
}

}  // namespace toolbox::finder
