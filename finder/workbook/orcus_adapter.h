// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the liborcus releases the finder builds with (0.17 on
// Debian 12, 0.19 on Debian 13, whose interface is "0.18"), met here and
// nowhere else: the rest of the workbook code calls these and sees one
// interface. TOOLBOX_LIBORCUS_MINOR is the minor version pkg-config found.
#pragma once

#include <orcus/format_detection.hpp>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace toolbox::finder::orcus_adapter {

orcus::format_t detectFormat(std::string_view content);

// An entry of the archive made of `content`, or nothing when it is missing,
// cannot be read or claims more than a workbook part can hold.
std::optional<std::vector<unsigned char>> readZipEntry(std::string_view content, const orcus::zip_archive& archive,
                                                       std::string_view name);

template <typename Handler>
void parseNamespacedXml(std::string_view xml, orcus::xmlns_context& namespaces, Handler& handler)
{
#if TOOLBOX_LIBORCUS_MINOR >= 18
    orcus::sax_ns_parser<Handler> parser(xml, namespaces, handler);
#else
    orcus::sax_ns_parser<Handler> parser(xml.data(), xml.size(), namespaces, handler);
#endif
    parser.parse();
}

// Styles mean nothing to the plan. liborcus 0.17's .ods reader cannot do
// without somewhere to put them, so it gets an object that drops them; later
// releases take none.
orcus::spreadsheet::iface::import_styles* stylesToDrop();

// A sheet that drops every cell format; the plan's sheets build on it and
// take only the cells.
class SheetWithoutFormats : public orcus::spreadsheet::iface::import_sheet {
public:
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, std::size_t) override {}
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t,
                    orcus::spreadsheet::col_t, std::size_t) override {}
#if TOOLBOX_LIBORCUS_MINOR >= 18
    void set_column_format(orcus::spreadsheet::col_t, orcus::spreadsheet::col_t, std::size_t) override {}
    void set_row_format(orcus::spreadsheet::row_t, std::size_t) override {}
#endif
};

}  // namespace toolbox::finder::orcus_adapter
