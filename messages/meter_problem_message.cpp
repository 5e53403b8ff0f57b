// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/meter_problem_message.h"

#include "messages/file_problem_message.h"

#include <cstring>

#include "meter/plan_grid.h"
#include "meter/plan_judgement.h"
#include "plan/channel_name.h"
#include "plan/decimal_text.h"

namespace toolbox {

namespace {

using meter::PlanColumns;

// Titles is indexed by the column's number. The one caller, meterFindingReason, asks only for
// columns above 0.
std::string title(int column)
{
    return PlanColumns::Titles[column];
}

// What the build makes of a cell that is no whole number.
std::string readAs(const std::string& text)
{
    // The leading decimal number read from the cell's text, written back as text. It is given the
    // empty text too, for an empty cell.
    return decimalNumberText(leadingDecimalNumber(text));
}

// The name as the meter gets it, without the padding.
std::string sentName(const std::string& name)
{
    // The name in the fixed form the meter stores, copied out and stripped of the trailing spaces
    // that pad it.
    const ChannelName stored = channelName(name);
    std::string sent(stored.begin(), stored.end());
    // For a name made only of spaces, find_last_not_of gives npos; npos + 1 wraps to 0, so the
    // erase leaves an empty string.
    sent.erase(sent.find_last_not_of(' ') + 1);
    return sent;
}

std::string letters(int column)
{
    // The Hemisphere column takes E or W; any other lettered column takes H or V.
    return column == PlanColumns::Hemisphere ? "E nor W" : "H nor V";
}

}  // namespace

// The cell's title is looked up only when the finding names a column; findings about a whole row
// or the whole plan leave it empty. Any kind that is not a finding gives an empty string.
std::string meterFindingReason(const Problem& problem)
{
    const std::string cell = problem.column > 0 ? title(problem.column) : std::string();
    switch (problem.kind) {
    case ProblemKind::MeterPlanTooFewColumns:
        return "The plan has " + std::to_string(problem.count) + " columns; a channel needs " +
               std::to_string(problem.limit);
    case ProblemKind::MeterPlanTooManyChannels:
        return "The plan has " + std::to_string(problem.count) + " channels; the meter holds " +
               std::to_string(problem.limit);
    case ProblemKind::MeterPlanNoChannels:
        return "The plan has no channels";
    case ProblemKind::MeterPlanRowEmptyInside:
        return "is empty, but rows after it hold channels";
    case ProblemKind::MeterPlanRowBeyondTable:
        return "is beyond the plan table's rows 1.." + std::to_string(problem.limit);
    case ProblemKind::MeterPlanCellEmpty:
        return cell + " is empty";
    case ProblemKind::MeterPlanCellOutOfRange:
        // The range depends on the column: Longitude is bounded by 3276.7, every other numeric
        // column by 65535.
        return cell + " " + problem.value + " is out of range " +
               (problem.column == PlanColumns::Longitude ? "0..3276.7" : "0..65535");
    case ProblemKind::MeterPlanNumberReadAs:
        // An empty cell is worded apart, since quoting its text would show nothing between the
        // quotes.
        if (problem.value.empty())
            return cell + " is empty and is read as " + readAs(problem.value);
        return cell + " \"" + problem.value + "\" is read as " + readAs(problem.value);
    case ProblemKind::MeterPlanLetterUnknown:
        return cell + " \"" + problem.value + "\" is neither " + letters(problem.column);
    case ProblemKind::MeterPlanFrequencyZero:
        return cell + " is 0";
    // Relabels a copy as the shared intermediate-frequency kind, so the cell's title is followed
    // by the shared sentence.
    case ProblemKind::MeterPlanFrequencyQuestioned: {
        Problem outside = problem;
        outside.kind = ProblemKind::IntermediateFrequencyOutside;
        return cell + " " + sharedPlanProblemText(outside);
    }
    case ProblemKind::MeterPlanNameShortened:
        return cell + " \"" + problem.value + "\" is sent as \"" + sentName(problem.value) + "\"";
    case ProblemKind::MeterPlanToneAgainstLo:
        // A nonzero code means 22K ON and the high band. Count is that band's oscillator and the
        // value is the plan's LO.
        return std::string("22K ") + (problem.code != 0 ? "ON selects the high" : "OFF selects the low") +
               " band, whose oscillator is " + std::to_string(problem.count) + ", but LO is " + problem.value;
    default:  // no finding
        return {};
    }
}

// Findings about the plan file or its lines name the file or the line. The three findings about
// the whole plan stand without a row, and every other finding is led by its row.
std::string meterProblemMessage(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::MeterPlanFileEmpty:
        return problem.file.string() + " is empty";
    case ProblemKind::MeterPlanFileTooLong:
        return problem.file.string() + " has " + std::to_string(problem.count) +
               " channel lines; a plan holds at most " + std::to_string(problem.limit);
    case ProblemKind::MeterPlanHeaderTooWide:
        return "The header line has " + std::to_string(problem.count) + " fields; a plan has at most " +
               std::to_string(problem.limit);
    case ProblemKind::MeterPlanRowTooWide:
        return "Row " + std::to_string(problem.row) + " has " + std::to_string(problem.count) +
               (problem.count == 1 ? " field" : " fields") + "; the header line has " + std::to_string(problem.limit);
    case ProblemKind::MeterPlanTooFewColumns:
    case ProblemKind::MeterPlanTooManyChannels:
    case ProblemKind::MeterPlanNoChannels:
        return meterFindingReason(problem);
    default:
        // A finding of a row or a cell: "Row 12: ...", "Row 3 is empty, ...".
        return "Row " + std::to_string(problem.row) + (problem.column == 0 ? " " : ": ") + meterFindingReason(problem);
    }
}

// One sentence for each finding, in the findings' order.
std::vector<std::string> meterFindingLines(const std::vector<meter::PlanFinding>& findings)
{
    std::vector<std::string> lines;
    for (const meter::PlanFinding& finding : findings)
        lines.push_back(meterProblemMessage(finding.problem));
    return lines;
}

}  // namespace toolbox
