// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_judgement.h"

#include <algorithm>

#include "meter/channel_questions.h"
#include "meter/plan_image.h"

namespace toolbox::meter {

namespace {

bool holdsText(const std::string& cell)
{
    // A cell of spaces only counts as empty here, while hasLongitude treats any non-empty text,
    // spaces included, as a Longitude.
    return cell.find_first_not_of(' ') != std::string::npos;
}

bool hasLongitude(const PlanGrid& grid, int row)
{
    return !grid.cell(row, PlanColumns::Longitude).empty();
}

bool channelAfter(const PlanGrid& grid, int row)
{
    for (int later = row + 1; later < grid.rowCount(); ++later)
        if (hasLongitude(grid, later))
            return true;
    return false;
}

class Judge {
public:
    explicit Judge(const PlanGrid& grid) : m_grid(grid) {}

    PlanJudgement judge()
    {
        if (m_grid.columnCount() < PlanColumns::Count) {
            // A narrow grid gets this single whole-plan refusal, with channels left at 0, and no
            // row is judged.
            refuse(0, 0, counted(ProblemKind::MeterPlanTooFewColumns, m_grid.columnCount(), PlanColumns::Count));
            return std::move(m_judgement);
        }
        int channels = 0;
        // Counts the unbroken run from row 1: Longitudes in rows 1 to 3 and in row 5 give channels
        // = 3.
        while (channels + 1 < m_grid.rowCount() && hasLongitude(m_grid, channels + 1))
            ++channels;
        m_judgement.channels = channels;
        // The row judgements still follow, so this fault is reported alongside every cell fault.
        if (channels > ChannelSlots) {
            // More records would run over the factory data behind the channel table.
            refuse(0, 0, counted(ProblemKind::MeterPlanTooManyChannels, channels, ChannelSlots));
        }
        bool anyText = false;
        // judgeRow comes before the ||, so every row is judged even once anyText is true.
        for (int row = 1; row < m_grid.rowCount(); ++row)
            anyText = judgeRow(row, row > channels) || anyText;
        if (!anyText)
            refuse(0, 0, problemOf(ProblemKind::MeterPlanNoChannels));
        return std::move(m_judgement);
    }

private:
    // True when the row holds text. Rows after the first empty Longitude cell
    // are not converted: a channel there, or cells without a Longitude, would
    // be left out unsaid. Rows of blanks after the last channel (as older
    // saves wrote them) are harmless.
    bool judgeRow(int row, bool afterTheEnd)
    {
        if (!rowHoldsText(m_grid, row)) {
            // Only the empty row right after the run is reported, and only when a Longitude
            // follows it; in the example above, that is row 4 if it holds no text.
            if (row == m_judgement.channels + 1 && channelAfter(m_grid, row))
                refuse(row, 0, problemOf(ProblemKind::MeterPlanRowEmptyInside));
            return false;
        }
        // Marks where this row's refusals begin, so refused looks only at this row's findings.
        const std::size_t firstRefusal = m_judgement.refusals.size();
        if (afterTheEnd && !hasLongitude(m_grid, row))
            refuse(row, PlanColumns::Longitude, problemOf(ProblemKind::MeterPlanCellEmpty));
        for (const Problem& refusal : channelRowRefusals(m_grid, row))
            refuse(row, refusal.column, refusal);
        // A refused column, or a refusal of the whole row at column 0, drops that column's
        // questions, so each cell carries one reason.
        const auto refused = [&](int column) {
            return std::any_of(m_judgement.refusals.begin() + static_cast<std::ptrdiff_t>(firstRefusal),
                               m_judgement.refusals.end(),
                               [&](const PlanFinding& f) { return f.column == column || f.column == 0; });
        };
        for (const Problem& question : channelRowQuestions(m_grid, row)) {
            if (!refused(question.column))
                add(m_judgement.questions, row, question.column, Verdict::Questioned, question);
        }
        return true;
    }

    static Problem counted(ProblemKind kind, long long count, long long limit)
    {
        Problem problem = problemOf(kind);
        problem.count = count;
        // Carries the found count and the limit, for example 300 channels against ChannelSlots of
        // 229.
        problem.limit = limit;
        return problem;
    }

    void refuse(int row, int column, Problem problem)
    {
        add(m_judgement.refusals, row, column, Verdict::Refused, std::move(problem));
    }

    void add(std::vector<PlanFinding>& findings, int row, int column, Verdict verdict, Problem problem)
    {
        // The problem takes the finding's row and column, so both name the same place.
        problem.row = row;
        problem.column = column;
        // Column 0 findings carry no value, since no single cell is meant.
        findings.push_back({row, column, column > 0 ? m_grid.cell(row, column) : std::string(), verdict,
                            std::move(problem)});
    }

    const PlanGrid& m_grid;
    PlanJudgement m_judgement;
};

}  // namespace

bool rowHoldsText(const PlanGrid& grid, int row)
{
    for (int column = PlanColumns::Longitude; column < PlanColumns::Count; ++column)
        if (holdsText(grid.cell(row, column)))
            return true;
    return false;
}

PlanJudgement judgePlan(const PlanGrid& grid)
{
    // A fresh Judge for each call: judge moves its judgement out, so one Judge yields one result.
    return Judge(grid).judge();
}

}  // namespace toolbox::meter
