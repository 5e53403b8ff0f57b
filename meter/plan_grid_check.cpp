#include "plan_grid_check.h"

#include <memory>

#include "meter/channel_record.h"
#include "meter/plan_image.h"

namespace toolbox {

namespace {

// The columns a record can refuse, each with a text it always takes.
struct CheckedColumn {
    int column;
    const char* acceptable;
};
constexpr CheckedColumn CheckedColumns[] = {
    {PlanColumns::Longitude, "0"},  {PlanColumns::Hemisphere, "E"},   {PlanColumns::Frequency, "0"},
    {PlanColumns::Polarisation, "H"}, {PlanColumns::SymbolRate, "0"}, {PlanColumns::Lo, "0"},
};

// The record conversion stops at a row's first faulty cell. Asking it about
// one cell at a time, the others made acceptable, finds every faulty cell in
// the words the build uses, and the rules stay in one place.
void addCellFaults(PlanGrid& probe, int row, PlanRecordTable& scratch, std::vector<std::string>& faults)
{
    const std::optional<std::string> rowFault = convertChannelRow(probe, row, scratch);
    if (!rowFault)
        return;
    std::vector<std::string> original;
    for (const CheckedColumn& checked : CheckedColumns) {
        original.push_back(probe.cell(row, checked.column));
        probe.setCell(row, checked.column, checked.acceptable);
    }
    if (convertChannelRow(probe, row, scratch)) {
        faults.push_back(*rowFault);  // not a cell's fault
    } else {
        for (std::size_t k = 0; k < std::size(CheckedColumns); ++k) {
            probe.setCell(row, CheckedColumns[k].column, original[k]);
            if (auto fault = convertChannelRow(probe, row, scratch))
                faults.push_back(std::move(*fault));
            probe.setCell(row, CheckedColumns[k].column, CheckedColumns[k].acceptable);
        }
    }
    for (std::size_t k = 0; k < std::size(CheckedColumns); ++k)
        probe.setCell(row, CheckedColumns[k].column, original[k]);
}

}  // namespace

PlanGridCheck checkPlanGrid(const PlanGrid& grid)
{
    PlanGridCheck check;
    // The build's own refusals of the plan as a whole, in its words.
    if (grid.columnCount() < PlanColumns::Count) {
        check.faults.push_back("The plan has " + std::to_string(grid.columnCount()) + " columns; a channel needs " +
                               std::to_string(PlanColumns::Count));
        return check;
    }
    if (grid.cell(1, PlanColumns::Longitude).empty()) {
        check.faults.push_back("The plan has no channels");
        return check;
    }

    PlanGrid probe = grid;
    auto scratch = std::make_unique<PlanRecordTable>();
    int row = 1;
    for (; row < PlanTableRows && !grid.cell(row, PlanColumns::Longitude).empty(); ++row) {
        if (row == ChannelSlots + 1) {
            check.faults.push_back("The plan has more than " + std::to_string(ChannelSlots) +
                                   " channels; the meter holds " + std::to_string(ChannelSlots));
        }
        addCellFaults(probe, row, *scratch, check.faults);
    }
    check.channels = row - 1;
    return check;
}

}  // namespace toolbox
