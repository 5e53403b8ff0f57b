// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_record.h"

#include <algorithm>

#include "plan/channel_name.h"
#include "plan/decimal_text.h"

namespace toolbox::meter {

namespace {

constexpr double MaxPositionTenths = 32767;
constexpr double MaxWord = 65535;

// Reads the cells of one grid row into a channel and keeps every cell that
// does not fit, in column order.
class RowConverter {
public:
    RowConverter(const PlanGrid& grid, int row) : m_grid(grid), m_row(row)
    {
        if (row < 1 || row > LastRecordRow) {
            Problem beyond = cellProblem(ProblemKind::MeterPlanRowBeyondTable, 0);
            beyond.limit = LastRecordRow;
            m_faults.push_back(std::move(beyond));
            return;
        }
        position();
        letter(PlanColumns::Hemisphere, m_channel.hemisphere);
        m_channel.name = channelName(text(PlanColumns::Name));
        // Only the exact text "OFF" turns the tone off.
        m_channel.tone = text(PlanColumns::Tone) != "OFF";
        word(PlanColumns::Frequency, m_channel.frequency);
        letter(PlanColumns::Polarisation, m_channel.polarisation);
        word(PlanColumns::SymbolRate, m_channel.symbolRate);
        word(PlanColumns::Lo, m_channel.lo);
    }

    const StoredChannel& channel() const { return m_channel; }
    const std::vector<Problem>& faults() const { return m_faults; }

private:
    const std::string& text(int column) const { return m_grid.cell(m_row, column); }

    // A cell's whole number, 0..65535.
    void word(int column, unsigned& field)
    {
        const double value = leadingDecimalNumber(text(column));
        store(column, value, roundHalfEven(value), MaxWord, field);
    }

    // Degrees to tenths of a degree, 0..32767.
    void position()
    {
        const double degrees = leadingDecimalNumber(text(PlanColumns::Longitude));
        store(PlanColumns::Longitude, degrees, roundHalfEven(degrees * 10), MaxPositionTenths, m_channel.position);
    }

    // The code of the cell's first character; an empty cell has none.
    void letter(int column, std::uint8_t& field)
    {
        if (text(column).empty())
            m_faults.push_back(cellProblem(ProblemKind::MeterPlanCellEmpty, column));
        else
            field = static_cast<std::uint8_t>(text(column)[0]);
    }

    // `read` is the number as the cell gives it, `value` what is stored.
    void store(int column, double read, double value, double max, unsigned& field)
    {
        if (!(value >= 0 && value <= max)) {
            Problem outOfRange = cellProblem(ProblemKind::MeterPlanCellOutOfRange, column);
            outOfRange.value = decimalNumberText(read);
            m_faults.push_back(std::move(outOfRange));
            return;
        }
        field = static_cast<unsigned>(value);
    }

    Problem cellProblem(ProblemKind kind, int column) const
    {
        Problem problem = problemOf(kind);
        problem.row = m_row;
        problem.column = column;
        return problem;
    }

    const PlanGrid& m_grid;
    int m_row;
    StoredChannel m_channel;
    std::vector<Problem> m_faults;
};

// Two record bytes, low byte first.
void putWord(ChannelRecord& record, std::size_t offset, unsigned word)
{
    record[offset] = static_cast<std::uint8_t>(word % 256);
    record[offset + 1] = static_cast<std::uint8_t>(word / 256);
}

}  // namespace

Result<StoredChannel> channelOfRow(const PlanGrid& grid, int row)
{
    RowConverter converted(grid, row);
    if (!converted.faults().empty())
        return converted.faults().front();
    return converted.channel();
}

std::vector<Problem> channelRowRefusals(const PlanGrid& grid, int row)
{
    return RowConverter(grid, row).faults();
}

ChannelRecord encodeChannelRecord(const StoredChannel& channel)
{
    ChannelRecord record{};
    putWord(record, 0, channel.position);
    record[2] = channel.hemisphere;
    std::copy(channel.name.begin(), channel.name.end(), record.begin() + 3);
    record[23] = 0xFF;  // every record the meter holds has it
    record[24] = channel.tone ? 0xFF : 0x00;
    putWord(record, 25, channel.frequency);
    record[27] = channel.polarisation;
    putWord(record, 28, channel.symbolRate);
    putWord(record, 30, channel.lo);
    return record;
}

}  // namespace toolbox::meter
