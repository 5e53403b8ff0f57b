// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_questions.h"

#include <algorithm>
#include <optional>

#include "plan/channel_name.h"
#include "plan/decimal_text.h"
#include "plan/intermediate_frequency.h"
#include "plan/satellites/lnb_types.h"

namespace toolbox::meter {

namespace {

// The four columns read as numbers; each gets the same check for text the number reading would not
// take whole.
constexpr int NumberColumns[] = {PlanColumns::Longitude, PlanColumns::Frequency, PlanColumns::SymbolRate,
                                 PlanColumns::Lo};

// The row is left unset here; channelRowQuestions sets it once the question is kept.
Problem question(ProblemKind kind, int column, std::string value = {})
{
    Problem problem = problemOf(kind);
    problem.column = column;
    problem.value = std::move(value);
    return problem;
}

// "11l78" is read as 11, an empty cell as 0.
std::optional<Problem> numberQuestion(const std::string& text, int column)
{
    // A cell whose whole text is a decimal number raises no question; any other text is kept as
    // the problem's value, so the message can show what was typed.
    if (isWholeDecimalNumber(text))
        return std::nullopt;
    return question(ProblemKind::MeterPlanNumberReadAs, column, text);
}

std::optional<Problem> letterQuestion(const std::string& text, int column, const char* first, const char* second)
{
    // The comparison is exact and case-sensitive, so "e" or "East" is questioned even though the
    // record stores only the first character. An empty cell is asked about here too, but the build
    // refuses it, so that question is dropped later.
    if (text == first || text == second)
        return std::nullopt;
    return question(ProblemKind::MeterPlanLetterUnknown, column, text);
}

}  // namespace

std::vector<Problem> channelRowQuestions(const PlanGrid& grid, int row)
{
    // Refusals are computed once. refused() is true for a refused cell, and for every cell when a
    // refusal has column 0 (the row as a whole, as for a row beyond the table).
    const std::vector<Problem> refusals = channelRowRefusals(grid, row);
    const auto refused = [&](int column) {
        return std::any_of(refusals.begin(), refusals.end(),
                           [&](const Problem& refusal) { return refusal.column == column || refusal.column == 0; });
    };

    // What is asked of each column, at most one question a cell.
    std::vector<std::optional<Problem>> asked(PlanColumns::Count);
    for (int column : NumberColumns)
        asked[column] = numberQuestion(grid.cell(row, column), column);
    asked[PlanColumns::Hemisphere] = letterQuestion(grid.cell(row, PlanColumns::Hemisphere),
                                                      PlanColumns::Hemisphere, "E", "W");
    asked[PlanColumns::Polarisation] = letterQuestion(grid.cell(row, PlanColumns::Polarisation),
                                                        PlanColumns::Polarisation, "H", "V");

    // The frequencies only once both are the numbers typed.
    if (!asked[PlanColumns::Frequency] && !asked[PlanColumns::Lo] && !refused(PlanColumns::Frequency) &&
        !refused(PlanColumns::Lo)) {
        // This is the same rounding the record uses, so the question sees the stored value:
        // "11778.5" becomes 11778 under half-even rounding.
        const double frequency = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Frequency)));
        const double lo = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Lo)));
        // This is reached only when the cell was a whole number, so it is typed text that gives 0.
        // An empty cell has already been asked about as a number.
        if (frequency == 0) {
            asked[PlanColumns::Frequency] = question(ProblemKind::MeterPlanFrequencyZero, PlanColumns::Frequency);
        } else if (const auto outside = intermediateFrequencyQuestion(static_cast<long long>(frequency),
                                                                      static_cast<long long>(lo))) {
            // The count and limit found by intermediateFrequencyQuestion are carried over for the
            // message.
            asked[PlanColumns::Frequency] = question(ProblemKind::MeterPlanFrequencyQuestioned, PlanColumns::Frequency);
            asked[PlanColumns::Frequency]->count = outside->count;
            asked[PlanColumns::Frequency]->limit = outside->limit;
        }
    }

    // Characters the meter cannot show are dropped from the name.
    const std::string& name = grid.cell(row, PlanColumns::Name);
    // The whole typed name is the value, not the shortened one.
    if (name.find_first_not_of(AllowedNameCharacters) != std::string::npos)
        asked[PlanColumns::Name] = question(ProblemKind::MeterPlanNameShortened, PlanColumns::Name, name);

    // The tone switches the LNB's band; the LO must be that band's oscillator.
    if (!asked[PlanColumns::Lo] && !refused(PlanColumns::Lo) && !refused(PlanColumns::Tone)) {
        // As in the record, only the exact "OFF" means off, so "off" is taken as on.
        const bool tone = grid.cell(row, PlanColumns::Tone) != "OFF";
        const double lo = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Lo)));
        if (const auto oscillator = satellites::contradictedOscillator(tone, static_cast<int>(lo))) {
            asked[PlanColumns::Tone] = question(ProblemKind::MeterPlanToneAgainstLo, PlanColumns::Tone,
                                                  decimalNumberText(lo));
            // The code is 1 for tone on and 0 for off. The count is the oscillator that
            // contradictedOscillator gives back.
            asked[PlanColumns::Tone]->code = tone ? 1 : 0;
            asked[PlanColumns::Tone]->count = *oscillator;
        }
    }

    std::vector<Problem> questions;
    // The loop starts at 1 because column 0 stands for the row. Going up the columns gives column
    // order, and a question on a refused cell is dropped here even if it was asked above.
    for (int column = 1; column < PlanColumns::Count; ++column) {
        if (asked[column] && !refused(column)) {
            questions.push_back(*asked[column]);
            questions.back().row = row;
        }
    }
    return questions;
}

}  // namespace toolbox::meter
