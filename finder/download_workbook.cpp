// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_workbook.h"

namespace toolbox::finder {

Result<std::filesystem::path> chooseDownloadWorkbook(const std::filesystem::path& programDir)
{
    // Taking the error_code means a path that cannot be examined counts as absent instead of
    // throwing.
    const auto there = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    const std::filesystem::path xls = programDir / PlanWorkbookFileName;
    const std::filesystem::path xlsx = programDir / PlanXlsxFileName;
    const std::filesystem::path ods = programDir / PlanOdsFileName;
    // "Plan.xls" wins whatever else is there; the ambiguity between the other two is only checked
    // without it.
    if (there(xls))
        return xls;
    if (there(xlsx) && there(ods))
        return problemOf(ProblemKind::DownloadWorkbookAmbiguous, programDir);
    if (there(xlsx))
        return xlsx;
    if (there(ods))
        return ods;
    // The missing-workbook problem names "Plan.xls", the first name looked for.
    return problemOf(ProblemKind::DownloadWorkbookMissing, xls);
}

}  // namespace toolbox::finder
