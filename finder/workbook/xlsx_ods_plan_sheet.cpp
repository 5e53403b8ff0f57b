#include "xlsx_ods_plan_sheet.h"

#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "finder/latin1_text.h"

namespace toolbox::finder {

namespace {

using orcus::spreadsheet::document;
using orcus::spreadsheet::sheet_t;

// Excel's sheet size, which holds LibreOffice's.
constexpr orcus::spreadsheet::range_size_t SheetSize{1048576, 16384};

// The plan's columns, B..H, and its first row (row 1 holds the titles).
constexpr int FirstPlanColumn = 2;
constexpr int LastPlanColumn = 8;
constexpr int FirstPlanRow = 2;

class XlsxOdsPlanSheet : public PlanSheet {
public:
    XlsxOdsPlanSheet(std::unique_ptr<document> workbook, sheet_t sheet)
        : m_workbook(std::move(workbook)), m_sheet(sheet)
    {
    }

    SheetCell cell(int row, int column) const override
    {
        if (row < 1 || column < 1 || row > SheetSize.rows || column > SheetSize.columns)
            return {};
        const ixion::cell_access cell =
            m_workbook->get_model_context().get_cell_access(ixion::abs_address_t(m_sheet, row - 1, column - 1));
        // A formula cell gives the result saved with it.
        switch (cell.get_value_type()) {
        case ixion::cell_value_t::numeric:
            return cell.get_numeric_value();
        case ixion::cell_value_t::boolean:  // 1 or 0, as FreeXL gives them in an .xls
            return cell.get_boolean_value() ? 1.0 : 0.0;
        case ixion::cell_value_t::string:
            return utf8ToLatin1(cell.get_string_value());
        default:  // empty; an error result never gets here (see unreadableResult)
            return {};
        }
    }

private:
    std::unique_ptr<document> m_workbook;
    sheet_t m_sheet;
};

// The value of attribute `name` in the start tag `element`, empty when it has none.
std::string_view attribute(std::string_view element, std::string_view name)
{
    for (const char quote : {'"', '\''}) {
        const std::string pattern = std::string(name) + "=" + quote;
        for (std::size_t at = element.find(pattern); at != std::string_view::npos;
             at = element.find(pattern, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1])))
                continue;  // the end of a longer name, as "ContentType" is of "Type"
            const std::size_t from = at + pattern.size();
            const std::size_t to = element.find(quote, from);
            return to == std::string_view::npos ? std::string_view() : element.substr(from, to - from);
        }
    }
    return {};
}

// Whether a relationships part names the workbook, a worksheet or the shared
// strings by an absolute path (other parts, styles or document properties, the
// cells do without).
bool namesCellPartByAbsolutePath(std::string_view relationships)
{
    constexpr std::string_view Tag = "<Relationship";
    for (std::size_t at = relationships.find(Tag); at != std::string_view::npos;
         at = relationships.find(Tag, at + Tag.size())) {
        const std::string_view element = relationships.substr(at, relationships.find('>', at) - at);
        const std::string_view type = attribute(element, "Type");
        const bool cellPart =
            type.ends_with("/officeDocument") || type.ends_with("/worksheet") || type.ends_with("/sharedStrings");
        if (cellPart && attribute(element, "Target").starts_with('/'))
            return true;
    }
    return false;
}

// liborcus 0.17 follows no relationship that names its part by an absolute
// path ("/xl/worksheets/sheet1.xml") and reads no cell written as an inline
// string: the sheet would come out blank, its texts empty, or no sheet at all.
// Excel and LibreOffice write neither; some other writers do.
std::optional<std::string> unreadableXlsxParts(std::string_view content)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> bytes;
    for (std::size_t index = 0; index < archive.get_file_entry_count(); ++index) {
        const std::string name(archive.get_file_entry_name(index));
        const bool relationships = name.ends_with(".rels");
        const bool worksheet = name.starts_with("xl/worksheets/") && name.ends_with(".xml");
        if (!(relationships || worksheet) || !archive.read_file_entry(name, bytes))
            continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (relationships && namesCellPartByAbsolutePath(text))
            return "the workbook names its parts by absolute paths";
        if (worksheet && (text.find("\"inlineStr\"") != std::string_view::npos ||
                          text.find("'inlineStr'") != std::string_view::npos))
            return "the workbook holds text as inline strings";
    }
    return std::nullopt;
}

// Sheet names are compared as a spreadsheet does, without regard to case.
bool sameSheetName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<sheet_t> planSheetIndex(const document& workbook)
{
    for (std::size_t index = 0; index < workbook.get_sheet_count(); ++index) {
        if (sameSheetName(workbook.get_sheet_name(static_cast<sheet_t>(index)), PlanSheetName))
            return static_cast<sheet_t>(index);
    }
    return std::nullopt;
}

// A formula whose result is an error, or whose result liborcus does not give
// (a text result in an .ods), has no value for the import; none may stand in
// the plan's columns.
std::optional<std::string> unreadableResult(const document& workbook, sheet_t sheet)
{
    const ixion::abs_range_t used = workbook.get_sheet(sheet)->get_data_range();
    if (!used.valid())
        return std::nullopt;
    const ixion::model_context& cells = workbook.get_model_context();
    const int lastColumn = std::min<int>(used.last.column, LastPlanColumn - 1);
    for (int row = std::max<int>(used.first.row, FirstPlanRow - 1); row <= used.last.row; ++row) {
        for (int column = std::max<int>(used.first.column, FirstPlanColumn - 1); column <= lastColumn; ++column) {
            const ixion::cell_access cell = cells.get_cell_access(ixion::abs_address_t(sheet, row, column));
            if (cell.get_value_type() != ixion::cell_value_t::error)
                continue;
            // The library tells no error from a result it lacks, nor one error from another.
            return "row " + std::to_string(row + 1) + ", column " + static_cast<char>('A' + column) +
                   " holds a formula whose result cannot be read here (an error, or text in an .ods "
                   "workbook); put the value itself there";
        }
    }
    return std::nullopt;
}

}  // namespace

OpenedPlanSheet readXlsxOdsPlanSheet(const std::filesystem::path& workbook, WorkbookFormat format,
                                     std::string_view content)
{
    const std::string cannotImport = "Cannot import " + workbook.string() + ": ";
    auto read = std::make_unique<document>(SheetSize);
    try {
        if (format == WorkbookFormat::Xlsx) {
            if (auto unreadable = unreadableXlsxParts(content))
                return {nullptr, cannotImport + *unreadable +
                                     ", which this program cannot read; open it in Excel or LibreOffice and save "
                                     "it again"};
        }
        orcus::spreadsheet::import_factory factory(*read);
        if (format == WorkbookFormat::Xlsx)
            orcus::orcus_xlsx(&factory).read_stream(content);
        else
            orcus::orcus_ods(&factory).read_stream(content);
    } catch (const std::exception& error) {
        return {nullptr, "Cannot open " + workbook.string() + ": the workbook cannot be read (" + error.what() + ")"};
    }
    const std::optional<sheet_t> sheet = planSheetIndex(*read);
    if (!sheet)
        return {nullptr, cannotImport + "the workbook has no sheet \"" + PlanSheetName + "\""};
    if (auto unreadable = unreadableResult(*read, *sheet))
        return {nullptr, cannotImport + *unreadable};
    return {std::make_unique<XlsxOdsPlanSheet>(std::move(read), *sheet), std::nullopt};
}

}  // namespace toolbox::finder
