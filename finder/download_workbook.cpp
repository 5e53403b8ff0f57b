// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_workbook.h"

namespace toolbox::finder {

DownloadWorkbook chooseDownloadWorkbook(const std::filesystem::path& programDir)
{
    const auto there = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    const std::filesystem::path xls = programDir / PlanWorkbookFileName;
    const std::filesystem::path xlsx = programDir / PlanXlsxFileName;
    const std::filesystem::path ods = programDir / PlanOdsFileName;
    if (there(xls))
        return {xls, std::nullopt};
    if (there(xlsx) && there(ods))
        return {{}, "Cannot choose the plan: both " + xlsx.string() + " and " + ods.string() +
                        " are there and no " + PlanWorkbookFileName + "; keep only the one that holds the plan"};
    if (there(xlsx))
        return {xlsx, std::nullopt};
    if (there(ods))
        return {ods, std::nullopt};
    return {{}, "Cannot open " + xls.string() + ": no such file; choose a workbook (.xls, .xlsx or .ods) with "
                "ImportPlan, or put the plan there as " + PlanWorkbookFileName + ", " + PlanXlsxFileName + " or " +
                PlanOdsFileName};
}

}  // namespace toolbox::finder
