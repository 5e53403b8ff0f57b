// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx_ods_plan_sheet.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "finder/finder_problems.h"
#include "finder/latin1_text.h"
#include "finder/workbook/ods_table_scan.h"
#include "finder/workbook/orcus_adapter.h"
#include "finder/plan_sheet_layout.h"
#include "finder/workbook/plan_sheet_import.h"
#include "finder/workbook/stored_plan_sheet.h"
#include "finder/workbook/xlsx_part_scan.h"

namespace toolbox::finder {

namespace {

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

}  // namespace

bool namesCellPartByAbsolutePath(std::string_view relationships)
{
    constexpr std::string_view Tag = "<Relationship";
    // Each element is looked at once, up to its '>', and the next is sought
    // after it: one pass over the part, whatever it holds.
    for (std::size_t at = relationships.find(Tag); at != std::string_view::npos;) {
        const std::size_t end = relationships.find('>', at);
        if (end == std::string_view::npos)
            break;  // cut off: no whole element is left
        const std::string_view element = relationships.substr(at, end - at);
        at = relationships.find(Tag, end);
        const std::string_view type = attribute(element, "Type");
        const bool cellPart =
            type.ends_with("/officeDocument") || type.ends_with("/worksheet") || type.ends_with("/sharedStrings");
        if (cellPart && attribute(element, "Target").starts_with('/'))
            return true;
    }
    return false;
}

namespace {

// liborcus 0.17 follows no relationship that names its part by an absolute
// path ("/xl/worksheets/sheet1.xml") and reads no cell written as an inline
// string: the sheet would come out blank, its texts empty, or no sheet at all.
// Excel and LibreOffice write neither; some other writers do.
std::optional<UnreadableLayout> unreadableXlsxParts(std::string_view content)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    for (std::size_t index = 0; index < archive.get_file_entry_count(); ++index) {
        const std::string name(archive.get_file_entry_name(index));
        const bool relationships = name.ends_with(".rels");
        const bool worksheet = name.starts_with("xl/worksheets/") && name.ends_with(".xml");
        if (!(relationships || worksheet))
            continue;
        const std::optional<std::vector<unsigned char>> bytes = orcus_adapter::readZipEntry(content, archive, name);
        if (!bytes)
            continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (relationships && namesCellPartByAbsolutePath(text))
            return UnreadableLayout::AbsolutePartNames;
        if (worksheet && (text.find("\"inlineStr\"") != std::string_view::npos ||
                          text.find("'inlineStr'") != std::string_view::npos))
            return UnreadableLayout::InlineStrings;
    }
    return std::nullopt;
}

// liborcus gives an .ods formula's result only when it is a number; the
// table's own scan has the texts, and tells errors from missing results.
Problem cellWithoutValue(int row, int column, CellWithoutValue why, std::string value = {})
{
    return cellProblem(ProblemKind::WorkbookCellWithoutValue, row, column, static_cast<int>(why), std::move(value));
}

std::optional<Problem> takeOdsFormulaResults(const OdsTableScan& scan,
                                                 const std::vector<FormulaWithoutResult>& withoutResult,
                                                 StoredPlanSheet& sheet)
{
    for (const auto& [row, count] : scan.repeatedRows)
        sheet.repeatRow(row, count);
    // An error result may come with a number beside it, which liborcus takes.
    for (const auto& [at, result] : scan.formulaResults) {
        const auto& [row, column] = at;
        if (result.kind == OdsFormulaResult::Kind::Error && inPlanColumns(row, column))
            return cellWithoutValue(row, column, CellWithoutValue::FormulaError, result.text);
    }
    for (const FormulaWithoutResult& formula : withoutResult) {
        const auto found = scan.formulaResults.find({formula.row, formula.column});
        if (found != scan.formulaResults.end() && found->second.kind == OdsFormulaResult::Kind::Text)
            sheet.set(formula.row, formula.column, utf8ToLatin1(found->second.text));
    }
    return std::nullopt;
}

// A formula without a result to read has no value for the import; none may
// stand in the plan's columns, where it would read as an empty cell. An
// .xlsx error result reaches here too: liborcus passes it over.
std::optional<Problem> formulaWithoutResult(const std::vector<FormulaWithoutResult>& withoutResult,
                                                const StoredPlanSheet& sheet)
{
    for (const FormulaWithoutResult& formula : withoutResult) {
        if (inPlanColumns(formula.row, formula.column) &&
            std::holds_alternative<std::monostate>(sheet.cell(formula.row, formula.column)))
            return cellWithoutValue(formula.row, formula.column, CellWithoutValue::NoResult);
    }
    return std::nullopt;
}

}  // namespace

OpenedPlanSheet readXlsxOdsPlanSheet(const std::filesystem::path& workbook, WorkbookFormat format,
                                     std::string_view content)
{
    const auto refused = [&](Problem problem) {
        problem.file = workbook;
        return OpenedPlanSheet{nullptr, std::move(problem)};
    };
    PlanSheetImport import;
    OdsTableScan scan;
    // Two passes over the parts that hold the cells, both over the one copy
    // of the file in `content`: liborcus's import, and the look at what
    // liborcus 0.17 cannot read or does not hand on (above, and in
    // ods_table_scan.h), without which the import gives wrong cells.
    // liborcus takes only the whole archive and shows none of the parts it
    // unzips, so each pass unzips its own; unzipping is the small part of
    // the second pass, reading the XML the large one.
    try {
        if (format == WorkbookFormat::Xlsx) {
            if (const auto unreadable = unreadableXlsxParts(content)) {
                Problem problem = problemOf(ProblemKind::WorkbookLayoutUnreadable);
                problem.code = static_cast<int>(*unreadable);
                return refused(std::move(problem));
            }
            orcus::orcus_xlsx(&import).read_stream(content);
        } else {
            orcus::orcus_ods(&import).read_stream(content);
            scan = scanOdsTable(content, PlanSheetName);
        }
    } catch (const std::exception& error) {
        // liborcus's own words.
        Problem problem = problemOf(ProblemKind::WorkbookDamaged);
        problem.code = static_cast<int>(WorkbookDamage::Library);
        problem.reason = error.what();
        return refused(std::move(problem));
    }
    if (!import.foundPlanSheet())
        return refused(problemOf(ProblemKind::WorkbookWithoutPlanSheet));
    std::unique_ptr<StoredPlanSheet> sheet = import.takeSheet();
    std::optional<Problem> unreadable;
    if (format == WorkbookFormat::Ods)
        unreadable = takeOdsFormulaResults(scan, import.formulasWithoutResult(), *sheet);
    if (!unreadable)
        unreadable = formulaWithoutResult(import.formulasWithoutResult(), *sheet);
    if (unreadable)
        return refused(*std::move(unreadable));
    return {std::move(sheet), std::nullopt};
}

}  // namespace toolbox::finder
