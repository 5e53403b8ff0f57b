// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_import.h"

#include <algorithm>
#include <cctype>

#include "finder/reader_exchange.h"
#include "finder/workbook/workbook_format.h"
#include "finder/workbook/xlsx_ods_plan_sheet.h"

namespace toolbox::finder {

namespace {

// What a file of this name should have been; the name is all there is to go by.
std::string notAWorkbook(const std::filesystem::path& workbook)
{
    std::string extension = workbook.extension().string();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".xls")
        return "not an Excel 97-2003 workbook (.xls)";
    if (extension == ".xlsx")
        return "not an Excel workbook (.xlsx)";
    if (extension == ".ods")
        return "not an OpenDocument spreadsheet (.ods)";
    return "not a workbook (.xls, .xlsx or .ods)";
}

}  // namespace

OpenedPlanSheet openPlanWorkbookInProcess(const std::filesystem::path& workbook)
{
    const WorkbookBytes file = readWorkbookBytes(workbook, workbook);
    if (file.refusal)
        return {nullptr, *file.refusal};
    return openPlanWorkbookContentInProcess(workbook, std::string(file.bytes.begin(), file.bytes.end()));
}

OpenedPlanSheet openPlanWorkbookContentInProcess(const std::filesystem::path& workbook, const std::string& content)
{
    const std::string cannotOpen = "Cannot open " + workbook.string() + ": ";
    switch (const WorkbookFormat format = workbookFormat(content)) {
    case WorkbookFormat::Xls:
        return openXlsPlanSheet(workbook, content);
    case WorkbookFormat::Xlsx:
    case WorkbookFormat::Ods:
        return readXlsxOdsPlanSheet(workbook, format, content);
    case WorkbookFormat::Unknown:
        break;
    }
    return {nullptr, cannotOpen + notAWorkbook(workbook)};
}

std::optional<std::string> importPlanWorkbookInProcess(const std::filesystem::path& workbook, FinderPlan& plan,
                                                       const ImportProgress& progress)
{
    plan.entryCount = 0;
    const OpenedPlanSheet opened = openPlanWorkbookInProcess(workbook);
    if (!opened.sheet)
        return opened.error;
    return importPlanSheet(*opened.sheet, plan, progress);
}

}  // namespace toolbox::finder
