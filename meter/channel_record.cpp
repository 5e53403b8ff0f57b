// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_record.h"

#include <algorithm>

#include "plan/channel_name.h"
#include "plan/decimal_text.h"

namespace toolbox::meter {

namespace {

constexpr double MaxPositionTenths = 32767;
constexpr double MaxWord = 65535;

using RecordFields = std::array<std::uint8_t, ChannelRecordSize + 1>;

// Reads the cells of one grid row into record fields and keeps every cell
// that does not fit, in column order. Fields are numbered as in the table:
// record byte f - 1 is field f.
class RowConverter {
public:
    RowConverter(const PlanGrid& grid, int row) : m_grid(grid), m_row(row)
    {
        if (row < 1 || row >= RecordTableRows) {
            Problem beyond = cellProblem(ProblemKind::MeterPlanRowBeyondTable, 0);
            beyond.limit = RecordTableRows - 1;
            m_faults.push_back(std::move(beyond));
            return;
        }
        position(&m_fields[1]);
        letter(PlanColumns::Hemisphere, m_fields[3]);

        const ChannelName name = channelName(text(PlanColumns::Name));
        std::copy(name.begin(), name.end(), &m_fields[4]);

        m_fields[24] = 0xFF;
        m_fields[25] = text(PlanColumns::Tone) == "OFF" ? 0x00 : 0xFF;
        word(PlanColumns::Frequency, &m_fields[26]);
        letter(PlanColumns::Polarisation, m_fields[28]);
        word(PlanColumns::SymbolRate, &m_fields[29]);
        word(PlanColumns::Lo, &m_fields[31]);
    }

    const RecordFields& fields() const { return m_fields; }
    const std::vector<Problem>& faults() const { return m_faults; }

private:
    const std::string& text(int column) const { return m_grid.cell(m_row, column); }

    // A cell's whole number, 0..65535, into two fields, low byte first.
    void word(int column, std::uint8_t* fields)
    {
        const double value = leadingDecimalNumber(text(column));
        store(column, value, roundHalfEven(value), MaxWord, fields);
    }

    // Degrees to tenths of a degree, 0..32767.
    void position(std::uint8_t* fields)
    {
        const double degrees = leadingDecimalNumber(text(PlanColumns::Longitude));
        store(PlanColumns::Longitude, degrees, roundHalfEven(degrees * 10), MaxPositionTenths, fields);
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
    void store(int column, double read, double value, double max, std::uint8_t* fields)
    {
        if (!(value >= 0 && value <= max)) {
            Problem outOfRange = cellProblem(ProblemKind::MeterPlanCellOutOfRange, column);
            outOfRange.value = decimalNumberText(read);
            m_faults.push_back(std::move(outOfRange));
            return;
        }
        const auto word = static_cast<unsigned>(value);
        fields[0] = static_cast<std::uint8_t>(word % 256);
        fields[1] = static_cast<std::uint8_t>(word / 256);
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
    RecordFields m_fields{};
    std::vector<Problem> m_faults;
};

}  // namespace

Result<> convertChannelRow(const PlanGrid& grid, int row, PlanRecordTable& table)
{
    RowConverter converted(grid, row);
    if (!converted.faults().empty())
        return converted.faults().front();
    table[row] = converted.fields();
    return done();
}

std::vector<Problem> channelRowRefusals(const PlanGrid& grid, int row)
{
    return RowConverter(grid, row).faults();
}

}  // namespace toolbox::meter
