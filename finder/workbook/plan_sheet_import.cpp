// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_sheet_import.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "finder/latin1_text.h"
#include "finder/workbook/orcus_adapter.h"
#include "finder/plan_sheet_layout.h"
#include "plan/text_case.h"

namespace toolbox::finder {

namespace {

namespace ss = orcus::spreadsheet;

// Excel's sheet size, which holds LibreOffice's.
constexpr ss::range_size_t SheetSize{1048576, 16384};

// Collects the workbook's shared string table in the order liborcus hands it over, so a cell's
// string id is its index here. Rich-text formatting is dropped and only the text is kept.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    const std::string& at(std::size_t index) const
    {
        // An id past the end of the table reads as an empty string instead of throwing. The static
        // gives a reference that outlives the call.
        static const std::string none;
        return index < m_strings.size() ? m_strings[index] : none;
    }

    // Both append and add store a new entry even when the same text came before, so duplicates get
    // distinct ids. Each returns the index of the new entry.
    std::size_t append(std::string_view s) override { return push(std::string(s)); }
    std::size_t add(std::string_view s) override { return push(std::string(s)); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Rich-text segments accumulate here until commit_segments joins them into one entry.
    void append_segment(std::string_view s) override { m_segments += s; }
    std::size_t commit_segments() override
    {
        // The swap moves the joined text out and leaves m_segments empty for the next rich string,
        // in one step.
        std::string text;
        text.swap(m_segments);
        return push(std::move(text));
    }

private:
    // Returns the index the string landed at: with three strings stored, the fourth gets 3.
    std::size_t push(std::string s)
    {
        m_strings.push_back(std::move(s));
        return m_strings.size() - 1;
    }

    std::vector<std::string> m_strings;
    std::string m_segments;
};

// "B12", "$B$12" (0-based row and column); formulas and ranges in .xlsx name
// cells so.
ss::src_address_t a1Address(std::string_view text)
{
    // The sheet part stays 0; only the row and column are filled in.
    ss::src_address_t address{0, 0, 0};
    std::size_t at = 0;
    const auto skipDollar = [&] {
        if (at < text.size() && text[at] == '$')
            ++at;
    };
    // A '$' marking an absolute column is skipped, as is the one before the row.
    skipDollar();
    int column = 0;
    const std::size_t columnStart = at;
    // Letters read as base-26 digits with A=1, so "AB" gives 1*26+2=28. The bound stops the sum
    // once it passes 16384 columns, so a long run of letters cannot overflow int before the check
    // below refuses it.
    for (; at < text.size() && std::isupper(static_cast<unsigned char>(text[at])) && column <= SheetSize.columns; ++at)
        column = column * 26 + (text[at] - 'A' + 1);
    skipDollar();
    int row = 0;
    const std::size_t rowStart = at;
    // Digits likewise stop accumulating once past 1048576 rows, which keeps row within int.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && row <= SheetSize.rows; ++at)
        row = row * 10 + (text[at] - '0');
    // Refused when nothing was read, when no digits follow, when text is left over (lowercase
    // letters, a sheet name, a second '$'), when the row is outside 1..1048576, or when the column
    // is past 16384. "$B$12" passes with column 2 and row 12.
    if (at == columnStart || at == rowStart || at != text.size() || row < 1 || row > SheetSize.rows ||
        column > SheetSize.columns)
        throw std::invalid_argument("not a cell address: " + std::string(text));
    // orcus counts from 0 and the text counts from 1: "$B$12" becomes row 11, column 1.
    address.row = row - 1;
    address.column = column - 1;
    return address;
}

class A1References : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override { return a1Address(address); }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        // Text without a colon is a one-cell range from and to the same place. "B2:D9" is split at
        // its first colon and each end is parsed on its own, so a bad end throws.
        const std::size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t single = a1Address(range);
            return {single, single};
        }
        return {a1Address(range.substr(0, colon)), a1Address(range.substr(colon + 1))};
    }
};

std::string dateText(int year, int month, int day, int hour, int minute, double second)
{
    // As FreeXL gives the dates of an .xls workbook.
    char text[64];
    // Midnight gives the date alone, "2024-01-31". Any other time adds the clock, with the seconds
    // truncated, so 12.9 seconds shows as 12.
    if (hour == 0 && minute == 0 && second == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                      static_cast<int>(second));
    return text;
}

// The cells of a sheet the plan is not on.
class PassedOverSheet : public orcus_adapter::SheetWithoutFormats {
public:
    // Every cell of a sheet other than the plan's is dropped unread.
    void set_auto(ss::row_t, ss::col_t, std::string_view) override {}
    void set_string(ss::row_t, ss::col_t, ss::string_id_t) override {}
    void set_value(ss::row_t, ss::col_t, double) override {}
    void set_bool(ss::row_t, ss::col_t, bool) override {}
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return SheetSize; }
};

class PlanSheetCells;

// One formula cell at a time: its position, then its saved result, if any.
class FormulaCell : public ss::iface::import_formula {
public:
    explicit FormulaCell(PlanSheetCells& sheet) : m_sheet(sheet) {}

    // Each new formula cell starts with no result, so nothing from the previous one carries over.
    void set_position(ss::row_t row, ss::col_t column) override
    {
        m_row = row;
        m_column = column;
        m_result.reset();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    // A text result converts to Latin-1, like the plan sheet's other text cells.
    void set_result_string(std::string_view value) override { m_result = utf8ToLatin1(value); }
    // An .xlsx formula without its <v> comes as NaN: no result.
    void set_result_value(double value) override
    {
        if (std::isfinite(value))
            m_result = value;
    }
    // A boolean result stores as 1 or 0, the same as set_bool.
    void set_result_bool(bool value) override { m_result = value ? 1.0 : 0.0; }
    void set_result_empty() override { m_result.reset(); }
    void commit() override;

private:
    PlanSheetCells& m_sheet;
    ss::row_t m_row = 0;
    ss::col_t m_column = 0;
    std::optional<SheetCell> m_result;
};

// Stores the plan sheet's cells, 1-based, in a StoredPlanSheet. Formula cells arrive through
// m_formula, which writes back through put and noResult.
class PlanSheetCells : public orcus_adapter::SheetWithoutFormats {
public:
    explicit PlanSheetCells(const SharedStrings& strings) : m_strings(strings), m_formula(*this) {}

    ss::iface::import_formula* get_formula() override { return &m_formula; }

    void set_auto(ss::row_t row, ss::col_t column, std::string_view s) override
    {
        put(row, column, utf8ToLatin1(s));
    }
    // The id indexes the strings gathered in SharedStrings, shared with the factory.
    void set_string(ss::row_t row, ss::col_t column, ss::string_id_t index) override
    {
        put(row, column, utf8ToLatin1(m_strings.at(index)));
    }
    void set_value(ss::row_t row, ss::col_t column, double value) override { put(row, column, value); }
    // 1 or 0, as FreeXL gives them in an .xls.
    void set_bool(ss::row_t row, ss::col_t column, bool value) override { put(row, column, value ? 1.0 : 0.0); }
    void set_date_time(ss::row_t row, ss::col_t column, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        put(row, column, dateText(year, month, day, hour, minute, second));
    }
    // The source is read back through the stored sheet, which counts from 1. With row 4 and count
    // 2, stored row 5 is copied into stored rows 6 and 7.
    void fill_down_cells(ss::row_t row, ss::col_t column, ss::row_t count) override
    {
        const SheetCell source = cells->cell(row + 1, column + 1);
        for (ss::row_t below = 1; below <= count; ++below)
            put(row + below, column, source);
    }
    ss::range_size_t get_sheet_size() const override { return SheetSize; }

    // Places outside 0..SheetSize are dropped; the rest shift from 0-based to 1-based. An empty
    // value erases what StoredPlanSheet held there.
    void put(ss::row_t row, ss::col_t column, SheetCell value)
    {
        if (row >= 0 && column >= 0 && row < SheetSize.rows && column < SheetSize.columns)
            cells->set(row + 1, column + 1, std::move(value));
    }
    // Records the place 1-based, in the order the formulas are committed.
    void noResult(ss::row_t row, ss::col_t column) { formulasWithoutResult.push_back({row + 1, column + 1}); }

    // Owned here until takeSheet moves it out.
    std::unique_ptr<StoredPlanSheet> cells = std::make_unique<StoredPlanSheet>();
    std::vector<FormulaWithoutResult> formulasWithoutResult;

private:
    const SharedStrings& m_strings;
    FormulaCell m_formula;
};

void FormulaCell::commit()
{
    // A saved result becomes the cell's value. A formula without one is listed in
    // formulasWithoutResult and leaves the stored cell as it was.
    if (m_result)
        m_sheet.put(m_row, m_column, std::move(*m_result));
    else
        m_sheet.noResult(m_row, m_column);
    m_result.reset();
}

}  // namespace

// Holds every import object behind one pointer. strings is declared before plan, which keeps a
// reference to it, so it is built first.
struct PlanSheetImport::Parts {
    SharedStrings strings;
    A1References references;
    PassedOverSheet passedOver;
    PlanSheetCells plan{strings};
    std::vector<std::string> sheetNames;
    // The orcus index of the first appended sheet whose name matches PlanSheetName, ignoring case;
    // empty until such a sheet is appended.
    std::optional<ss::sheet_t> planIndex;

    ss::iface::import_sheet* sheetAt(ss::sheet_t index)
    {
        // Every index other than the plan's gets the one shared PassedOverSheet, including indexes
        // never appended.
        return planIndex == index ? static_cast<ss::iface::import_sheet*>(&plan) : &passedOver;
    }
};

PlanSheetImport::PlanSheetImport() : m_parts(std::make_unique<Parts>()) {}
PlanSheetImport::~PlanSheetImport() = default;

bool PlanSheetImport::foundPlanSheet() const
{
    return m_parts->planIndex.has_value();
}

std::unique_ptr<StoredPlanSheet> PlanSheetImport::takeSheet()
{
    // Leaves plan.cells null, so this belongs after the parse; a second call returns null.
    return std::move(m_parts->plan.cells);
}

const std::vector<FormulaWithoutResult>& PlanSheetImport::formulasWithoutResult() const
{
    return m_parts->plan.formulasWithoutResult;
}

ss::iface::import_shared_strings* PlanSheetImport::get_shared_strings()
{
    return &m_parts->strings;
}

ss::iface::import_styles* PlanSheetImport::get_styles()
{
    return orcus_adapter::stylesToDrop();
}

ss::iface::import_reference_resolver* PlanSheetImport::get_reference_resolver(ss::formula_ref_context_t)
{
    return &m_parts->references;
}

ss::iface::import_sheet* PlanSheetImport::append_sheet(ss::sheet_t index, std::string_view name)
{
    // Only the first match becomes the plan; a later sheet whose name differs only in case is
    // passed over.
    if (!m_parts->planIndex && equalIgnoringCase(name, PlanSheetName))
        m_parts->planIndex = index;
    // get_sheet takes a name's position in sheetNames as its sheet index. That holds while sheets
    // are appended with indexes 0, 1, 2 in turn.
    m_parts->sheetNames.emplace_back(name);
    return m_parts->sheetAt(index);
}

ss::iface::import_sheet* PlanSheetImport::get_sheet(std::string_view name)
{
    for (std::size_t index = 0; index < m_parts->sheetNames.size(); ++index) {
        // This name match is exact, unlike the case-insensitive one in append_sheet. An unknown
        // name gives null.
        if (m_parts->sheetNames[index] == name)
            return m_parts->sheetAt(static_cast<ss::sheet_t>(index));
    }
    return nullptr;
}

ss::iface::import_sheet* PlanSheetImport::get_sheet(ss::sheet_t index)
{
    // Indexes outside the appended sheets give null, not the passed-over sheet.
    if (index < 0 || static_cast<std::size_t>(index) >= m_parts->sheetNames.size())
        return nullptr;
    return m_parts->sheetAt(index);
}

}  // namespace toolbox::finder
