// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_grid_channels.h"

#include <algorithm>
#include <cmath>

#include "plan/decimal_text.h"

namespace toolbox::meter {

namespace {

void writeRow(PlanGrid& grid, int row, const PlanChannel& channel)
{
    grid.setCell(row, PlanColumns::Longitude, channel.longitude);
    // Hemisphere and polarisation are single characters, each stored as a one-character cell.
    grid.setCell(row, PlanColumns::Hemisphere, std::string(1, channel.hemisphere));
    grid.setCell(row, PlanColumns::Name, channel.name);
    grid.setCell(row, PlanColumns::Frequency, std::to_string(channel.frequency));
    grid.setCell(row, PlanColumns::Polarisation, std::string(1, channel.polarisation));
    // Read back by planChannelsOf, any cell other than exactly "OFF" counts as on, an empty cell
    // included.
    grid.setCell(row, PlanColumns::Tone, channel.tone ? "ON" : "OFF");
    grid.setCell(row, PlanColumns::SymbolRate, std::to_string(channel.symbolRate));
    grid.setCell(row, PlanColumns::Lo, std::to_string(channel.lo));
}

int wholeNumber(const std::string& text)
{
    // A non-finite result of roundHalfEven becomes 0, and any other is clamped to ±1e9 before the
    // cast, which keeps the int conversion in range.
    const double value = roundHalfEven(leadingDecimalNumber(text));
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e9, 1e9)) : 0;
}

char firstCharacter(const std::string& text)
{
    // An empty cell reads as a space.
    return text.empty() ? ' ' : text.front();
}

}  // namespace

PlanGrid planGridOf(std::span<const PlanChannel> channels)
{
    PlanGrid grid;
    // The default grid's 40 spare rows are dropped but its nine columns stay, and the one appended
    // row receives the titles.
    grid.clear();
    grid.appendRow();
    grid.writeHeaders();
    insertChannels(grid, 0, channels);
    return grid;
}

void insertChannels(PlanGrid& grid, int after, std::span<const PlanChannel> channels)
{
    // With 40 rows, after = 100 gives row 39, so the channels are appended, and after = -2 gives
    // 0, directly below the header.
    int row = std::clamp(after, 0, grid.rowCount() - 1);
    for (const PlanChannel& channel : channels) {
        grid.insertRowAfter(row);
        // Each channel goes below the one before, keeping their order: after = 3 with two channels
        // fills rows 4 and 5.
        ++row;
        writeRow(grid, row, channel);
    }
    // Renumbering also covers the rows that the insertion pushed down.
    grid.numberRows();
}

std::vector<PlanChannel> planChannelsOf(const PlanGrid& grid)
{
    std::vector<PlanChannel> channels;
    // Rows past the first empty Longitude are never read, even when they hold channels.
    for (int row = 1; row < grid.rowCount() && !grid.cell(row, PlanColumns::Longitude).empty(); ++row) {
        PlanChannel channel;
        channel.longitude = grid.cell(row, PlanColumns::Longitude);
        channel.hemisphere = firstCharacter(grid.cell(row, PlanColumns::Hemisphere));
        channel.name = grid.cell(row, PlanColumns::Name);
        channel.frequency = wholeNumber(grid.cell(row, PlanColumns::Frequency));
        channel.polarisation = firstCharacter(grid.cell(row, PlanColumns::Polarisation));
        channel.tone = grid.cell(row, PlanColumns::Tone) != "OFF";
        channel.symbolRate = wholeNumber(grid.cell(row, PlanColumns::SymbolRate));
        channel.lo = wholeNumber(grid.cell(row, PlanColumns::Lo));
        channels.push_back(std::move(channel));
    }
    return channels;
}

int filledRows(const PlanGrid& grid)
{
    int rows = 0;
    // Unlike planChannelsOf, this also counts rows that come after an empty Longitude.
    for (int row = 1; row < grid.rowCount(); ++row)
        if (!grid.cell(row, PlanColumns::Longitude).empty())
            ++rows;
    return rows;
}

int lastFilledRow(const PlanGrid& grid)
{
    for (int row = grid.rowCount() - 1; row >= 1; --row)
        if (!grid.cell(row, PlanColumns::Longitude).empty())
            return row;
    return 0;
}

}  // namespace toolbox::meter
