#include "plan_grid_check.h"

#include <optional>

#include "meter/channel_questions.h"
#include "meter/channel_record.h"
#include "meter/plan_image.h"

namespace toolbox::meter {

namespace {

bool holdsText(const std::string& cell)
{
    return cell.find_first_not_of(' ') != std::string::npos;
}

// The conversion ends at the first empty Longitude cell; a channel after it,
// or a row holding cells without a Longitude, would be left out unsaid. Rows
// of blanks after the last channel (the editor saves the rows each build
// appends so) are harmless. Column 0 holds only the row's number.
std::optional<std::string> rowLeftOut(const PlanGrid& grid, int firstRowAfter)
{
    for (int row = firstRowAfter; row < grid.rowCount(); ++row) {
        if (!grid.cell(row, PlanColumns::Longitude).empty())
            return "Row " + std::to_string(firstRowAfter) + " is empty, but rows after it hold channels";
        for (int column = PlanColumns::Longitude + 1; column < PlanColumns::Count; ++column) {
            if (holdsText(grid.cell(row, column)))
                return "Row " + std::to_string(row) + ": Longitude is empty";
        }
    }
    return std::nullopt;
}

}  // namespace

PlanGridCheck checkPlanGrid(const PlanGrid& grid)
{
    PlanGridCheck check;
    if (grid.columnCount() < PlanColumns::Count) {
        check.faults.push_back("The plan has " + std::to_string(grid.columnCount()) + " columns; a channel needs " +
                               std::to_string(PlanColumns::Count));
        return check;
    }
    if (grid.cell(1, PlanColumns::Longitude).empty()) {
        check.faults.push_back(rowLeftOut(grid, 1).value_or("The plan has no channels"));
        return check;
    }

    int row = 1;
    for (; row < PlanTableRows && !grid.cell(row, PlanColumns::Longitude).empty(); ++row) {
        // More records would run over the factory data behind the channel table.
        if (row == ChannelSlots + 1) {
            check.faults.push_back("The plan has more than " + std::to_string(ChannelSlots) +
                                   " channels; the meter holds " + std::to_string(ChannelSlots));
        }
        for (std::string& fault : channelRowFaults(grid, row))
            check.faults.push_back(std::move(fault));
    }
    check.channels = row - 1;
    if (grid.cell(row, PlanColumns::Longitude).empty()) {
        if (auto fault = rowLeftOut(grid, row))
            check.faults.push_back(std::move(*fault));
    }
    return check;
}

namespace {

// What `rowNotes` says of each row a build converts, in order.
std::vector<PlanCellNote> notesOfPlanRows(const PlanGrid& grid,
                                          std::vector<PlanCellNote> (*rowNotes)(const PlanGrid&, int))
{
    std::vector<PlanCellNote> notes;
    if (grid.columnCount() < PlanColumns::Count)
        return notes;
    for (int row = 1; row < PlanTableRows && !grid.cell(row, PlanColumns::Longitude).empty(); ++row) {
        for (PlanCellNote& note : rowNotes(grid, row))
            notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace

std::vector<PlanCellNote> questionPlanGrid(const PlanGrid& grid)
{
    return notesOfPlanRows(grid, channelRowQuestions);
}

std::vector<PlanCellNote> refusedPlanGridCells(const PlanGrid& grid)
{
    return notesOfPlanRows(grid, channelRowRefusals);
}

std::string questionLine(const PlanCellNote& question)
{
    return "Row " + std::to_string(question.row) + ": " + question.reason;
}

}  // namespace toolbox::meter
