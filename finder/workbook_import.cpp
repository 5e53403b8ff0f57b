/*
 * Sets the plan's count to zero, opens the sheet with openXlsPlanSheet and hands it to
 * importPlanSheet; when no sheet opens, that error is returned and nothing is imported.
 */
#include "workbook_import.h"

#include "finder/xls_plan_sheet.h"

namespace toolbox {

std::optional<std::string> importPlanWorkbook(const std::filesystem::path& workbook, FinderPlan& plan,
                                              const ImportProgress& progress)
{
    plan.PlanCount = 0;
    const OpenedPlanSheet opened = openXlsPlanSheet(workbook);
    if (!opened.sheet)
        return opened.error;
    return importPlanSheet(*opened.sheet, plan, progress);
}

}  // namespace toolbox
