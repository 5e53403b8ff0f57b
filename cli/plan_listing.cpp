// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_listing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "meter/plan_grid.h"

namespace toolbox {

namespace {

// Both tools' plans are listed under the meter plan's columns.
using meter::PlanColumns;
// The column count comes from the meter plan's columns, so both tools' rows share one layout.
constexpr std::size_t Columns = PlanColumns::Count;
using Row = std::array<std::string, Columns>;

Row titles()
{
    Row row;
    for (std::size_t c = 0; c < Columns; ++c)
        row[c] = PlanColumns::Titles[c];
    return row;
}
// Numbers are aligned on the right, texts on the left.
constexpr std::array<bool, Columns> AlignRight = {true, true, false, false, true, false, false, true, true};

// Rows are numbered from 1 in the order given; the 22K column holds ON or OFF, or stays empty when
// hasTone is false.
std::vector<Row> rowsOf(std::span<const PlanChannel> channels, bool hasTone)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const PlanChannel& c = channels[i];
        // The fields follow PlanColumns::Titles order, which AlignRight's nine flags also follow.
        rows.push_back({std::to_string(i + 1), c.longitude, std::string(1, c.hemisphere), c.name,
                        std::to_string(c.frequency), std::string(1, c.polarisation),
                        hasTone ? (c.tone ? "ON" : "OFF") : "", std::to_string(c.symbolRate), std::to_string(c.lo)});
    }
    return rows;
}

std::string tableLine(const Row& row, const std::array<std::size_t, Columns>& widths)
{
    std::string line;
    for (std::size_t c = 0; c < Columns; ++c) {
        // Needs widths[c] at least as large as row[c].size(); planTable computes widths over the
        // titles and every row for this.
        const std::string gap(widths[c] - row[c].size(), ' ');
        // Two spaces part the columns; a right-aligned field puts its gap before the text.
        line += (c == 0 ? "" : "  ") + (AlignRight[c] ? gap + row[c] : row[c] + gap);
    }
    // Trailing blanks are cut; a line of blanks only becomes empty, since npos + 1 wraps to 0.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csvField(const std::string& text)
{
    // A field with none of these characters goes out unquoted.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csvLine(const Row& row)
{
    std::string line;
    for (std::size_t c = 0; c < Columns; ++c)
        line += (c == 0 ? "" : ",") + csvField(row[c]);
    return line;
}

}  // namespace

std::string planTable(std::span<const PlanChannel> channels, bool hasTone)
{
    const std::vector<Row> rows = rowsOf(channels, hasTone);
    const Row titleRow = titles();
    std::array<std::size_t, Columns> widths{};
    for (std::size_t c = 0; c < Columns; ++c) {
        // Each column is at least as wide as its title, so an empty column keeps its title's
        // width.
        widths[c] = titleRow[c].size();
        for (const Row& row : rows)
            widths[c] = std::max(widths[c], row[c].size());
    }
    std::string text = tableLine(titleRow, widths) + "\n";
    for (const Row& row : rows)
        text += tableLine(row, widths) + "\n";
    // The count follows the last row, with no newline after it; one row gives "1 channel".
    return text + std::to_string(rows.size()) + (rows.size() == 1 ? " channel" : " channels");
}

std::string planCsv(std::span<const PlanChannel> channels, bool hasTone)
{
    // The header row comes from the same titles; lines are joined by newlines with none at the
    // end.
    std::string text = csvLine(titles());
    for (const Row& row : rowsOf(channels, hasTone))
        text += "\n" + csvLine(row);
    return text;
}

}  // namespace toolbox
