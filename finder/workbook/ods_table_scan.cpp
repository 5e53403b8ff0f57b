// SPDX-License-Identifier: GPL-3.0-or-later
#include "ods_table_scan.h"

#include <orcus/xml_namespace.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "finder/plan_sheet_layout.h"
#include "finder/workbook/orcus_adapter.h"
#include "plan/text_case.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace toolbox::finder {

namespace {

// Namespaces are compared by their URI text with the ids the parser hands out.
constexpr std::string_view TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view CalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
constexpr int MaxRepeat = 1048576;  // the largest sheet's rows and more than its columns

// The unknown id is tested first, so it never matches any URI and is never turned into a
// string_view.
bool isNs(orcus::xmlns_id_t ns, std::string_view uri)
{
    return ns != orcus::XMLNS_UNKNOWN_ID && std::string_view(ns) == uri;
}

// Only text that is a positive decimal integer in full counts: "3" gives 3, while "3x", "0", "-2"
// and an empty string give 1. A value too large for int also gives 1, and "2000000" is capped to
// 1048576.
int repeatCount(std::string_view text)
{
    int count = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1)
        return 1;
    return std::min(count, MaxRepeat);
}

// SAX handler that follows the reader's place in the first top-level table named like the sheet.
// It keeps the row and column from 0 and writes 1-based keys into the scan.
class TableHandler : public orcus::sax_ns_handler {
public:
    TableHandler(std::string_view sheetName, OdsTableScan& scan) : m_sheetName(sheetName), m_scan(scan) {}

    // The two-argument overload carries no namespace and is ignored.
    void attribute(std::string_view, std::string_view) {}
    // An element's attributes come before its start_element call, so they are gathered here and
    // taken over there.
    void attribute(const orcus::sax_ns_parser_attribute& attr)
    {
        m_attributes.push_back({attr.ns, std::string(attr.name), std::string(attr.value)});
    }

    void start_element(const orcus::sax_ns_parser_element& element)
    {
        std::vector<Attribute> attributes;
        // Swapping empties the list for the next element even when this one is skipped, so
        // attributes never carry over to another element.
        attributes.swap(m_attributes);
        if (m_done)
            return;
        if (isNs(element.ns, TableNs) && element.name == "table") {
            // Counts table nesting: only a table at depth 1 can be the plan table, and nothing
            // inside a nested table is looked at.
            ++m_tableDepth;
            if (m_tableDepth == 1 && equalIgnoringCase(value(attributes, TableNs, "name").value_or(""), m_sheetName))
                m_inPlanTable = true;
            return;
        }
        if (!m_inPlanTable || m_tableDepth != 1)
            return;
        if (isNs(element.ns, TableNs) && element.name == "table-row") {
            // Each row resets the column; its repeat count is used when the row ends.
            m_rowRepeat = repeatCount(value(attributes, TableNs, "number-rows-repeated").value_or("1"));
            m_column = 0;
        } else if (isNs(element.ns, TableNs) && (element.name == "table-cell" || element.name == "covered-table-cell")) {
            // A cell is kept only when it has table:formula; the other cells still move the column
            // on when they end.
            m_columnRepeat = repeatCount(value(attributes, TableNs, "number-columns-repeated").value_or("1"));
            m_cell.reset();
            if (value(attributes, TableNs, "formula")) {
                OdsFormulaResult result;
                const auto type = value(attributes, OfficeNs, "value-type");
                // An error result from the calcext namespace takes precedence over
                // office:value-type; a "string" type gives Text, and any other type leaves the
                // result at None.
                if (value(attributes, CalcExtNs, "value-type") == "error")
                    result.kind = OdsFormulaResult::Kind::Error;
                else if (type == "string")
                    result.kind = OdsFormulaResult::Kind::Text;
                // For a Text result, office:string-value replaces the paragraphs' text when the
                // cell ends.
                m_stringValue = value(attributes, OfficeNs, "string-value");
                m_cell = result;
                m_paragraphs = 0;
            }
        } else if (m_cell && isNs(element.ns, TextNs) && element.name == "p") {
            // The second and later paragraphs are joined with a newline: paragraphs "a" and "b"
            // give "a\nb".
            if (m_paragraphs++ > 0)
                m_cell->text += '\n';
            m_inParagraph = true;
        }
    }

    // Only text inside a paragraph of a kept formula cell is collected.
    void characters(std::string_view text, bool)
    {
        if (m_cell && m_inParagraph)
            m_cell->text += text;
    }

    void end_element(const orcus::sax_ns_parser_element& element)
    {
        if (m_done)
            return;
        if (isNs(element.ns, TableNs) && element.name == "table") {
            // Closing the plan table ends the scan, so a later table with the same name is
            // ignored.
            if (--m_tableDepth == 0 && m_inPlanTable)
                m_done = true;
            return;
        }
        if (!m_inPlanTable || m_tableDepth != 1)
            return;
        if (isNs(element.ns, TableNs) && element.name == "table-row") {
            // Rows are recorded from 1: a row at index 4 with a repeat of 3 gives the pair (5, 3),
            // and the next row is at index 7.
            if (m_rowRepeat > 1)
                m_scan.repeatedRows.emplace_back(m_row + 1, m_rowRepeat);
            // The cap keeps row and column sums within int however many repeats a file claims.
            m_row = std::min(m_row + m_rowRepeat, MaxRepeat);
        } else if (isNs(element.ns, TableNs) && (element.name == "table-cell" || element.name == "covered-table-cell")) {
            if (m_cell) {
                if (m_stringValue && m_cell->kind == OdsFormulaResult::Kind::Text)
                    m_cell->text = *m_stringValue;
                // A repeated formula cell is copied to each column it covers, but only to columns
                // before PlanColumn::Lo, and only once, at the first row of a repeated row. For
                // example, column index 2 with a repeat of 3 fills (row+1, 3), (row+1, 4) and
                // (row+1, 5).
                for (int k = 0; k < m_columnRepeat && m_column + k < PlanColumn::Lo; ++k)
                    m_scan.formulaResults[{m_row + 1, m_column + k + 1}] = *m_cell;
            }
            m_cell.reset();
            m_column = std::min(m_column + m_columnRepeat, MaxRepeat);
        } else if (isNs(element.ns, TextNs) && element.name == "p") {
            m_inParagraph = false;
        }
    }

private:
    struct Attribute {
        orcus::xmlns_id_t ns;
        std::string name;
        std::string value;
    };

    // Returns the first attribute that matches both the namespace and the local name.
    static std::optional<std::string> value(const std::vector<Attribute>& attributes, std::string_view ns,
                                            std::string_view name)
    {
        for (const Attribute& attribute : attributes) {
            if (isNs(attribute.ns, ns) && attribute.name == name)
                return attribute.value;
        }
        return std::nullopt;
    }

    std::string_view m_sheetName;
    OdsTableScan& m_scan;
    std::vector<Attribute> m_attributes;
    // Nesting depth of table elements, counted in every table, not only the plan table.
    int m_tableDepth = 0;
    bool m_inPlanTable = false;
    bool m_done = false;
    int m_row = 0;
    int m_rowRepeat = 1;
    int m_column = 0;
    int m_columnRepeat = 1;
    // The formula cell being read; empty outside such a cell.
    std::optional<OdsFormulaResult> m_cell;
    std::optional<std::string> m_stringValue;
    int m_paragraphs = 0;
    bool m_inParagraph = false;
};

}  // namespace

OdsTableScan scanOdsTable(std::string_view content, std::string_view sheetName)
{
    // The zip is read from the caller's bytes in place; load throws on a broken archive.
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    OdsTableScan scan;
    // A missing or unreadable content.xml, or one larger than the size limit, gives an empty scan
    // rather than an error.
    const std::optional<std::vector<unsigned char>> xml = orcus_adapter::readZipEntry(content, archive, "content.xml");
    if (!xml)
        return scan;
    // The repository must outlive the context made from it, so it is declared first.
    orcus::xmlns_repository namespaces;
    orcus::xmlns_context context = namespaces.create_context();
    TableHandler handler(sheetName, scan);
    // liborcus's parser may look at the byte after the content, where its
    // own readers keep a terminating zero: a std::string has it there.
    const std::string text(xml->begin(), xml->end());
    orcus_adapter::parseNamespacedXml(text, context, handler);
    return scan;
}

}  // namespace toolbox::finder
