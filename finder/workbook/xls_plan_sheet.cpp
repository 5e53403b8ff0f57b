#include "xls_plan_sheet.h"

#include <freexl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "finder/latin1_text.h"

namespace toolbox::finder {

namespace {

class XlsPlanSheet : public PlanSheet {
public:
    explicit XlsPlanSheet(const void* handle) : m_handle(handle) {}
    ~XlsPlanSheet() override { freexl_close(m_handle); }
    XlsPlanSheet(const XlsPlanSheet&) = delete;
    XlsPlanSheet& operator=(const XlsPlanSheet&) = delete;

    SheetCell cell(int row, int column) const override
    {
        if (row < 1 || column < 1 || column > 65536)
            return {};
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
};

// Sheet names are compared as a spreadsheet does, without regard to case.
bool sameSheetName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Selects the plan sheet; false when the workbook has none.
bool selectPlanSheet(const void* handle)
{
    unsigned sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return false;
    for (unsigned index = 0; index < sheetCount; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) == FREEXL_OK && name &&
            sameSheetName(name, PlanSheetName))
            return freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) == FREEXL_OK;
    }
    return false;
}

}  // namespace

OpenedPlanSheet openXlsPlanSheet(const std::filesystem::path& workbook)
{
    const std::string cannotOpen = "Cannot open " + workbook.string() + ": ";
    std::error_code ignored;
    if (!std::filesystem::exists(workbook, ignored))
        return {nullptr, cannotOpen + "no such file"};
    const void* handle = nullptr;
    const int opened = freexl_open(workbook.string().c_str(), &handle);
    if (opened != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        if (opened == FREEXL_FILE_NOT_FOUND)
            return {nullptr, cannotOpen + "the file cannot be read"};
        return {nullptr, cannotOpen + "not an Excel 97-2003 workbook (.xls)"};
    }
    auto sheet = std::make_unique<XlsPlanSheet>(handle);
    if (!selectPlanSheet(handle))
        return {nullptr,
                "Cannot import " + workbook.string() + ": the workbook has no sheet \"" + PlanSheetName + "\""};
    return {std::move(sheet), std::nullopt};
}

}  // namespace toolbox::finder
