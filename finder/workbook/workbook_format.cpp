// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_format.h"

#include "finder/workbook/orcus_adapter.h"

namespace toolbox::finder {

namespace {

// The first bytes of an OLE2 compound file and of a zip's first entry.
constexpr std::string_view CompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view ZipSignature = "PK\x03\x04";

}  // namespace

WorkbookFormat workbookFormat(std::string_view content)
{
    // FreeXL tells an Excel compound file from other ones (a Word document)
    // when it opens it.
    if (content.starts_with(CompoundFileSignature))
        return WorkbookFormat::Xls;
    if (!content.starts_with(ZipSignature))
        return WorkbookFormat::Unknown;
    switch (orcus_adapter::detectFormat(content)) {
    case orcus::format_t::xlsx:
        return WorkbookFormat::Xlsx;
    case orcus::format_t::ods:
        return WorkbookFormat::Ods;
    default:
        return WorkbookFormat::Unknown;
    }
}

}  // namespace toolbox::finder
