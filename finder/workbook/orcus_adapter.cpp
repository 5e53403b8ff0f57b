// SPDX-License-Identifier: GPL-3.0-or-later
#include "orcus_adapter.h"

#include "zip_entry_sizes.h"

#if TOOLBOX_LIBORCUS_MINOR >= 18
#include <orcus/exception.hpp>
#endif

namespace toolbox::finder::orcus_adapter {

namespace {

namespace ss = orcus::spreadsheet;

}  // namespace

// Both forms check the same bytes: liborcus 0.18 takes a string_view, while older versions take a
// pointer and a length.
orcus::format_t detectFormat(std::string_view content)
{
#if TOOLBOX_LIBORCUS_MINOR >= 18
    return orcus::detect(content);
#else
    return orcus::detect(reinterpret_cast<const unsigned char*>(content.data()), content.size());
#endif
}

// Both library versions report a missing or unreadable entry as nullopt: 0.18 throws zip_error,
// older versions return false.
std::optional<std::vector<unsigned char>> readZipEntry(std::string_view content, const orcus::zip_archive& archive,
                                                       std::string_view name)
{
    // Sizes are checked against MaxWorkbookPartBytes on the raw zip bytes, before the archive
    // decompresses anything.
    if (!zipEntrySizesFit(content, name, MaxWorkbookPartBytes))
        return std::nullopt;
#if TOOLBOX_LIBORCUS_MINOR >= 18
    // Only zip_error is caught; any other exception reaches the caller.
    try {
        return archive.read_file_entry(name);
    } catch (const orcus::zip_error&) {
        return std::nullopt;
    }
#else
    std::vector<unsigned char> bytes;
    if (!archive.read_file_entry(name, bytes))
        return std::nullopt;
    return bytes;
#endif
}

#if TOOLBOX_LIBORCUS_MINOR >= 18

// With liborcus 0.18 and later, callers get no styles interface, only null.
ss::iface::import_styles* stylesToDrop()
{
    return nullptr;
}

#else

namespace {

// Before 0.18, a styles interface whose every member does nothing: the style records are still
// parsed, but nothing is kept.
class DroppedStyles : public ss::iface::import_styles {
public:
    void set_font_count(std::size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    // Every commit returns index 0, so all fonts, fills, borders, formats and styles share one
    // index.
    std::size_t commit_font() override { return 0; }
    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    std::size_t commit_fill() override { return 0; }
    void set_border_count(std::size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t) override {}
    void set_number_format_code(std::string_view) override {}
    std::size_t commit_number_format() override { return 0; }
    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t) override {}
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_number_format(std::size_t) override {}
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    std::size_t commit_cell_xf() override { return 0; }
    std::size_t commit_cell_style_xf() override { return 0; }
    std::size_t commit_dxf() override { return 0; }
    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return 0; }
};

}  // namespace

ss::iface::import_styles* stylesToDrop()
{
    // One stateless instance, made once on first use and shared by every caller for the rest of
    // the program.
    static DroppedStyles styles;
    return &styles;
}

#endif

}  // namespace toolbox::finder::orcus_adapter
