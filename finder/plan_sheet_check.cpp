#include "plan_sheet_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "finder/plan_import.h"
#include "finder/plan_records.h"

namespace toolbox {

namespace {

constexpr int FirstRow = 2;  // entry 0

// The columns the import can refuse, each with a value it always takes.
struct CheckedColumn {
    int column;
    SheetCell acceptable;
};
const CheckedColumn CheckedColumns[] = {
    {2, 0.0}, {3, std::string("E")}, {5, 0.0}, {6, std::string("H")}, {7, 0.0}, {8, 0.0},
};

// The sheet with some cells replaced.
class MendedSheet : public PlanSheet {
public:
    explicit MendedSheet(const PlanSheet& sheet) : m_sheet(sheet) {}

    SheetCell cell(int row, int column) const override
    {
        const auto found = m_cells.find({row, column});
        return found == m_cells.end() ? m_sheet.cell(row, column) : found->second;
    }
    void set(int row, int column, SheetCell value) { m_cells[{row, column}] = std::move(value); }

private:
    const PlanSheet& m_sheet;
    std::map<std::pair<int, int>, SheetCell> m_cells;
};

struct Fault {
    int row;
    std::string message;
};

// The frequency fields as the record file takes them (after an import,
// fields 24 and 25 are 0), in the record file's words.
void addFrequencyFaults(const FinderPlan& plan, std::vector<Fault>& faults)
{
    const auto entries = plan.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const unsigned frequency = highFirst(entries[i], FinderField::Frequency + 2);
        if (frequency > FinderMaximumFrequency) {
            const int row = FirstRow + static_cast<int>(i);
            faults.push_back({row, "Row " + std::to_string(row) + ": frequency " + std::to_string(frequency) +
                                       " cannot be stored; the finder takes at most " +
                                       std::to_string(FinderMaximumFrequency)});
        }
    }
}

}  // namespace

// The import stops at the first faulty cell. At the row where it stops, each
// checked cell is tried alone with the row's other checked cells made
// acceptable: the import then names every faulty cell in its own words. The
// faulty cells are mended and the import runs on to the next faulty row.
PlanSheetCheck checkPlanSheet(const PlanSheet& sheet)
{
    MendedSheet mended(sheet);
    auto plan = std::make_unique<FinderPlan>();
    auto scratch = std::make_unique<FinderPlan>();
    // The import's refusal of the sheet at the same row as the plan's.
    const auto refusedAtSameRow = [&](const PlanSheet& tried) {
        auto fault = importPlanSheet(tried, *scratch);
        return scratch->PlanCount == plan->PlanCount ? fault : std::nullopt;
    };
    std::vector<Fault> faults;
    while (const auto stop = importPlanSheet(mended, *plan)) {
        const int row = FirstRow + plan->PlanCount;
        MendedSheet acceptable = mended;
        for (const CheckedColumn& column : CheckedColumns)
            acceptable.set(row, column.column, column.acceptable);
        if (refusedAtSameRow(acceptable)) {  // not a cell's fault (too many entries): nothing to mend
            faults.push_back({row, *stop});
            break;
        }
        for (const CheckedColumn& tried : CheckedColumns) {
            MendedSheet probe = acceptable;
            probe.set(row, tried.column, mended.cell(row, tried.column));
            if (auto fault = refusedAtSameRow(probe)) {
                faults.push_back({row, std::move(*fault)});
                mended.set(row, tried.column, tried.acceptable);
            }
        }
    }
    addFrequencyFaults(*plan, faults);
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.row < b.row; });

    PlanSheetCheck check;
    check.entries = plan->PlanCount;
    for (Fault& fault : faults)
        check.faults.push_back(std::move(fault.message));
    return check;
}

}  // namespace toolbox
