// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_import.h"

#include <algorithm>
#include <cctype>

#include "finder/finder_problems.h"
#include "finder/reader_exchange.h"
#include "finder/workbook/workbook_format.h"
#include "finder/workbook/xlsx_ods_plan_sheet.h"

namespace toolbox::finder {

namespace {

// What a file of this name should have been; the name is all there is to go by.
WorkbookType expectedType(const std::filesystem::path& workbook)
{
    // extension() keeps the dot; each byte is lowercased as unsigned char, so "Plan.XLSX" gives
    // ".xlsx". A name without an extension gives "" and so Any.
    std::string extension = workbook.extension().string();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".xls")
        return WorkbookType::Xls;
    if (extension == ".xlsx")
        return WorkbookType::Xlsx;
    if (extension == ".ods")
        return WorkbookType::Ods;
    return WorkbookType::Any;
}

}  // namespace

OpenedPlanSheet openPlanWorkbookInProcess(const std::filesystem::path& workbook)
{
    // The path serves twice: as the file to read and as the name used in refusals.
    const auto file = readWorkbookBytes(workbook, workbook);
    if (!file)
        return {nullptr, file.problem()};
    return openPlanWorkbookContentInProcess(workbook, std::string(file->begin(), file->end()));
}

OpenedPlanSheet openPlanWorkbookContentInProcess(const std::filesystem::path& workbook, const std::string& content)
{
    // The content picks the reader, not the name: an .xlsx renamed .xls still goes to
    // readXlsxOdsPlanSheet.
    switch (const WorkbookFormat format = workbookFormat(content)) {
    case WorkbookFormat::Xls:
        return openXlsPlanSheet(workbook, content);
    case WorkbookFormat::Xlsx:
    case WorkbookFormat::Ods:
        return readXlsxOdsPlanSheet(workbook, format, content);
    case WorkbookFormat::Unknown:
        break;
    }
    Problem problem = problemOf(ProblemKind::NotAWorkbook, workbook);
    // The code carries the type the file's name suggested, so the refusal can say what the file
    // was expected to be.
    problem.code = static_cast<int>(expectedType(workbook));
    return {nullptr, std::move(problem)};
}

Result<> importPlanWorkbookInProcess(const std::filesystem::path& workbook, FinderPlan& plan,
                                                       const ImportProgress& progress)
{
    // The plan is emptied before opening, so a failed import leaves it empty instead of holding an
    // earlier plan's channels.
    plan.channels.clear();
    const OpenedPlanSheet opened = openPlanWorkbookInProcess(workbook);
    if (!opened.sheet)
        return opened.problem.value_or(Problem{});
    return importPlanSheet(*opened.sheet, plan, progress);
}

}  // namespace toolbox::finder
