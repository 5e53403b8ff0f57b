// SPDX-License-Identifier: GPL-3.0-or-later
#include "xls_plan_sheet.h"

#include <freexl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "finder/finder_problems.h"
#include "finder/latin1_text.h"
#include "finder/workbook/compound_file_stream.h"
#include "finder/plan_sheet_layout.h"
#include "finder/workbook/xls_saved_cells.h"
#include "plan/private_file_copy.h"
#include "plan/text_case.h"

namespace toolbox::finder {

namespace {

class XlsPlanSheet : public PlanSheet {
public:
    XlsPlanSheet(const void* handle, XlsSavedCells saved) : m_handle(handle), m_saved(std::move(saved)) {}
    ~XlsPlanSheet() override { freexl_close(m_handle); }
    XlsPlanSheet(const XlsPlanSheet&) = delete;
    XlsPlanSheet& operator=(const XlsPlanSheet&) = delete;

    SheetCell cell(int row, int column) const override
    {
        if (row < 1 || column < 1 || column > 65536)
            return {};
        // Formula results and booleans, which FreeXL reads as empty; the
        // errors among them were refused when the workbook was opened.
        if (const auto found = m_saved.cells.find({row, column}); found != m_saved.cells.end())
            return found->second.value;
        FreeXL_CellValue value;
        // FreeXL counts from 0; it refuses a cell outside the used area, which is empty.
        if (freexl_get_cell_value(m_handle, static_cast<unsigned>(row - 1), static_cast<unsigned short>(column - 1),
                                  &value) != FREEXL_OK)
            return {};
        switch (value.type) {
        case FREEXL_CELL_INT:
            return static_cast<double>(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return value.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:  // dates and times come as text, like "2024-01-31"
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            if (value.value.text_value)
                return utf8ToLatin1(value.value.text_value);
            return {};
        default:
            return {};
        }
    }

private:
    const void* m_handle;
    XlsSavedCells m_saved;
};

// Selects the plan sheet; false when the workbook has none.
bool selectPlanSheet(const void* handle)
{
    unsigned sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return false;
    for (unsigned index = 0; index < sheetCount; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) == FREEXL_OK && name &&
            equalIgnoringCase(name, PlanSheetName))
            return freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) == FREEXL_OK;
    }
    return false;
}

}  // namespace

std::optional<Problem> xlsCellWithoutValue(const XlsSavedCells& saved)
{
    for (const auto& [at, cell] : saved.cells) {
        // Plain names: the lambda below takes them, which clang 15 allows no structured binding.
        const int row = at.first;
        const int column = at.second;
        if (!inPlanColumns(row, column))
            continue;
        const auto refused = [&](CellWithoutValue why, std::string value = {}) {
            return cellProblem(ProblemKind::WorkbookCellWithoutValue, row, column, static_cast<int>(why),
                               std::move(value));
        };
        switch (cell.kind) {
        case XlsSavedCell::Kind::Value:
            // W/E, name and H/V are texts, and a number there reads as the
            // text of its number. Only a formula's result of 0 most likely
            // stands for a text result that was not saved (LibreOffice saves
            // none in an .xls, and puts 0 in its place).
            if (cell.formula && cell.value == SheetCell(0.0) && isPlanTextColumn(column))
                return refused(CellWithoutValue::TextNotSaved);
            break;
        case XlsSavedCell::Kind::TextNotSaved:
            return refused(CellWithoutValue::TextNotSaved);
        case XlsSavedCell::Kind::FormulaError:
            return refused(CellWithoutValue::FormulaError, cell.error);
        case XlsSavedCell::Kind::ErrorConstant:
            return refused(CellWithoutValue::ErrorConstant, cell.error);
        case XlsSavedCell::Kind::Unreadable:
            return refused(CellWithoutValue::ResultUnreadable);
        }
    }
    return std::nullopt;
}

OpenedPlanSheet openXlsPlanSheet(const std::filesystem::path& workbook, std::string_view content)
{
    const auto refused = [&](Problem problem) {
        problem.file = workbook;
        return OpenedPlanSheet{nullptr, std::move(problem)};
    };
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    // FreeXL opens only a name: it gets a private copy of the bytes read. The
    // stream reader reads them where they are.
    const PrivateFileCopy copy(bytes);
    if (copy.problem()) {
        Problem problem = problemOf(ProblemKind::WorkbookNotOpened);
        problem.code = static_cast<int>(WorkbookNotRead::Unreadable);
        problem.error = copy.problem()->error;
        return refused(std::move(problem));
    }
    const void* handle = nullptr;
    const int opened = freexl_open(copy.path().c_str(), &handle);
    if (opened != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        if (opened == FREEXL_FILE_NOT_FOUND)
            return refused(problemOf(ProblemKind::WorkbookFileUnreadable));
        Problem problem = problemOf(ProblemKind::NotAWorkbook);
        problem.code = static_cast<int>(WorkbookType::Xls);
        return refused(std::move(problem));
    }
    // Closes the workbook on every way out.
    std::unique_ptr<const void, void (*)(const void*)> workbookHandle(handle, [](const void* h) { freexl_close(h); });
    if (!selectPlanSheet(handle))
        return refused(problemOf(ProblemKind::WorkbookWithoutPlanSheet));
    const CompoundFileStream stream = readCompoundFileStream(bytes, "Workbook");
    if (stream.problem)
        return refused(*stream.problem);
    XlsSavedCells saved = stream.bytes ? xlsSavedCells(*stream.bytes, PlanSheetName) : XlsSavedCells{};
    if (saved.problem)
        return refused(*saved.problem);
    if (auto fault = xlsCellWithoutValue(saved))
        return refused(*std::move(fault));
    return {std::make_unique<XlsPlanSheet>(workbookHandle.release(), std::move(saved)), std::nullopt};
}

}  // namespace toolbox::finder
