// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_judgement.h"

#include <algorithm>

#include "meter/channel_questions.h"
#include "meter/plan_image.h"

namespace toolbox::meter {

namespace {

bool holdsText(const std::string& cell)
{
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
            refuse(0, 0, "The plan has " + std::to_string(m_grid.columnCount()) + " columns; a channel needs " +
                             std::to_string(PlanColumns::Count));
            return std::move(m_judgement);
        }
        int channels = 0;
        while (channels + 1 < m_grid.rowCount() && hasLongitude(m_grid, channels + 1))
            ++channels;
        m_judgement.channels = channels;
        if (channels > ChannelSlots) {
            // More records would run over the factory data behind the channel table.
            refuse(0, 0, "The plan has " + std::to_string(channels) + " channels; the meter holds " +
                             std::to_string(ChannelSlots));
        }
        bool anyText = false;
        for (int row = 1; row < m_grid.rowCount(); ++row)
            anyText = judgeRow(row, row > channels) || anyText;
        if (!anyText)
            refuse(0, 0, "The plan has no channels");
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
            if (row == m_judgement.channels + 1 && channelAfter(m_grid, row))
                refuse(row, 0, "is empty, but rows after it hold channels");
            return false;
        }
        const std::size_t firstRefusal = m_judgement.refusals.size();
        if (afterTheEnd && !hasLongitude(m_grid, row))
            refuse(row, PlanColumns::Longitude, "Longitude is empty");
        for (const PlanCellNote& refusal : channelRowRefusals(m_grid, row))
            refuse(row, refusal.column, refusal.reason);
        const auto refused = [&](int column) {
            return std::any_of(m_judgement.refusals.begin() + static_cast<std::ptrdiff_t>(firstRefusal),
                               m_judgement.refusals.end(),
                               [&](const PlanFinding& f) { return f.column == column || f.column == 0; });
        };
        for (const PlanCellNote& question : channelRowQuestions(m_grid, row)) {
            if (!refused(question.column))
                add(m_judgement.questions, row, question.column, Verdict::Questioned, question.reason);
        }
        return true;
    }

    void refuse(int row, int column, std::string reason)
    {
        add(m_judgement.refusals, row, column, Verdict::Refused, std::move(reason));
    }

    void add(std::vector<PlanFinding>& findings, int row, int column, Verdict verdict, std::string reason)
    {
        findings.push_back({row, column, column > 0 ? m_grid.cell(row, column) : std::string(), verdict,
                            std::move(reason)});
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
    return Judge(grid).judge();
}

std::string findingLine(const PlanFinding& finding)
{
    if (finding.row == 0)
        return finding.reason;
    return "Row " + std::to_string(finding.row) + (finding.column == 0 ? " " : ": ") + finding.reason;
}

std::vector<std::string> findingLines(const std::vector<PlanFinding>& findings)
{
    std::vector<std::string> lines;
    for (const PlanFinding& finding : findings)
        lines.push_back(findingLine(finding));
    return lines;
}

}  // namespace toolbox::meter
