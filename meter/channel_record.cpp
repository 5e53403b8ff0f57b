// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_record.h"

#include <algorithm>

#include "plan/channel_name.h"
#include "plan/decimal_text.h"

namespace toolbox::meter {

namespace {

constexpr double MaxPositionTenths = 32767;
constexpr double MaxWord = 65535;

std::string columnTitle(int column)
{
    return PlanColumns::Titles[column];
}

using RecordFields = std::array<std::uint8_t, ChannelRecordSize + 1>;

// Reads the cells of one grid row into record fields and keeps every cell
// that does not fit, in column order. Fields are numbered as in the table:
// record byte f - 1 is field f.
class RowConverter {
public:
    RowConverter(const PlanGrid& grid, int row) : m_grid(grid), m_row(row)
    {
        if (row < 1 || row >= RecordTableRows) {
            m_faults.push_back({row, 0, "is beyond the plan table's rows 1.." + std::to_string(RecordTableRows - 1)});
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
    const std::vector<PlanCellNote>& faults() const { return m_faults; }

private:
    const std::string& text(int column) const { return m_grid.cell(m_row, column); }

    // A cell's whole number, 0..65535, into two fields, low byte first.
    void word(int column, std::uint8_t* fields)
    {
        const double value = leadingDecimalNumber(text(column));
        store(column, roundHalfEven(value), MaxWord, fields,
              [&] { return columnTitle(column) + " " + decimalNumberText(value) + " is out of range 0..65535"; });
    }

    // Degrees to tenths of a degree, 0..32767.
    void position(std::uint8_t* fields)
    {
        const double degrees = leadingDecimalNumber(text(PlanColumns::Longitude));
        store(PlanColumns::Longitude, roundHalfEven(degrees * 10), MaxPositionTenths, fields, [&] {
            return columnTitle(PlanColumns::Longitude) + " " + decimalNumberText(degrees) +
                   " is out of range 0..3276.7";
        });
    }

    // The code of the cell's first character; an empty cell has none.
    void letter(int column, std::uint8_t& field)
    {
        if (text(column).empty())
            fail(column, columnTitle(column) + " is empty");
        else
            field = static_cast<std::uint8_t>(text(column)[0]);
    }

    template <typename Message>
    void store(int column, double value, double max, std::uint8_t* fields, Message message)
    {
        if (!(value >= 0 && value <= max)) {
            fail(column, message());
            return;
        }
        const auto word = static_cast<unsigned>(value);
        fields[0] = static_cast<std::uint8_t>(word % 256);
        fields[1] = static_cast<std::uint8_t>(word / 256);
    }

    void fail(int column, std::string reason) { m_faults.push_back({m_row, column, std::move(reason)}); }

    const PlanGrid& m_grid;
    int m_row;
    RecordFields m_fields{};
    std::vector<PlanCellNote> m_faults;
};

// "Row 12: LO 70000 is out of range 0..65535"; "Row 301 is beyond ..."
std::string faultText(const PlanCellNote& refusal)
{
    return "Row " + std::to_string(refusal.row) + (refusal.column == 0 ? " " : ": ") + refusal.reason;
}

}  // namespace

std::optional<std::string> convertChannelRow(const PlanGrid& grid, int row, PlanRecordTable& table)
{
    RowConverter converted(grid, row);
    if (!converted.faults().empty())
        return faultText(converted.faults().front());
    table[row] = converted.fields();
    return std::nullopt;
}

std::vector<PlanCellNote> channelRowRefusals(const PlanGrid& grid, int row)
{
    return RowConverter(grid, row).faults();
}

std::vector<std::string> channelRowFaults(const PlanGrid& grid, int row)
{
    std::vector<std::string> faults;
    for (const PlanCellNote& refusal : channelRowRefusals(grid, row))
        faults.push_back(faultText(refusal));
    return faults;
}

}  // namespace toolbox::meter
