// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_questions.h"

#include <algorithm>
#include <optional>

#include "app/problem_message.h"
#include "plan/channel_name.h"
#include "plan/decimal_text.h"
#include "plan/intermediate_frequency.h"
#include "plan/satellites/lnb_types.h"

namespace toolbox::meter {

namespace {

constexpr int NumberColumns[] = {PlanColumns::Longitude, PlanColumns::Frequency, PlanColumns::SymbolRate,
                                 PlanColumns::Lo};

std::string title(int column)
{
    return PlanColumns::Titles[column];
}

// "Freq "11l78" is read as 11", "Freq is empty and is read as 0".
std::optional<std::string> numberQuestion(const std::string& text, int column)
{
    if (isWholeDecimalNumber(text))
        return std::nullopt;
    const std::string read = decimalNumberText(leadingDecimalNumber(text));
    if (text.empty())
        return title(column) + " is empty and is read as " + read;
    return title(column) + " \"" + text + "\" is read as " + read;
}

std::optional<std::string> letterQuestion(const std::string& text, int column, const char* first, const char* second)
{
    if (text == first || text == second)
        return std::nullopt;
    return title(column) + " \"" + text + "\" is neither " + first + " nor " + second;
}

}  // namespace

std::vector<PlanCellNote> channelRowQuestions(const PlanGrid& grid, int row)
{
    const std::vector<PlanCellNote> refusals = channelRowRefusals(grid, row);
    const auto refused = [&](int column) {
        return std::any_of(refusals.begin(), refusals.end(),
                           [&](const PlanCellNote& refusal) { return refusal.column == column || refusal.column == 0; });
    };

    std::vector<std::optional<std::string>> reasons(PlanColumns::Count);
    for (int column : NumberColumns)
        reasons[column] = numberQuestion(grid.cell(row, column), column);
    reasons[PlanColumns::Hemisphere] = letterQuestion(grid.cell(row, PlanColumns::Hemisphere),
                                                      PlanColumns::Hemisphere, "E", "W");
    reasons[PlanColumns::Polarisation] = letterQuestion(grid.cell(row, PlanColumns::Polarisation),
                                                        PlanColumns::Polarisation, "H", "V");

    // The frequencies only once both are the numbers typed.
    if (!reasons[PlanColumns::Frequency] && !reasons[PlanColumns::Lo] && !refused(PlanColumns::Frequency) &&
        !refused(PlanColumns::Lo)) {
        const double frequency = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Frequency)));
        const double lo = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Lo)));
        if (frequency == 0) {
            reasons[PlanColumns::Frequency] = title(PlanColumns::Frequency) + " is 0";
        } else if (const auto question = intermediateFrequencyQuestion(static_cast<long long>(frequency),
                                                                       static_cast<long long>(lo))) {
            reasons[PlanColumns::Frequency] = title(PlanColumns::Frequency) + " " + problemMessage(*question);
        }
    }

    // Characters the meter cannot show are dropped from the name.
    const std::string& name = grid.cell(row, PlanColumns::Name);
    if (name.find_first_not_of(AllowedNameCharacters) != std::string::npos) {
        const ChannelName stored = channelName(name);
        std::string sent(stored.begin(), stored.end());
        sent.erase(sent.find_last_not_of(' ') + 1);
        reasons[PlanColumns::Name] = title(PlanColumns::Name) + " \"" + name + "\" is sent as \"" + sent + "\"";
    }

    // The tone switches the LNB's band; the LO must be that band's oscillator.
    if (!reasons[PlanColumns::Lo] && !refused(PlanColumns::Lo) && !refused(PlanColumns::Tone)) {
        const bool tone = grid.cell(row, PlanColumns::Tone) != "OFF";
        const double lo = roundHalfEven(leadingDecimalNumber(grid.cell(row, PlanColumns::Lo)));
        if (const auto oscillator = satellites::contradictedOscillator(tone, static_cast<int>(lo))) {
            reasons[PlanColumns::Tone] = std::string("22K ") + (tone ? "ON selects the high" : "OFF selects the low") +
                                         " band, whose oscillator is " + std::to_string(*oscillator) +
                                         ", but LO is " + decimalNumberText(lo);
        }
    }

    std::vector<PlanCellNote> questions;
    for (int column = 1; column < PlanColumns::Count; ++column) {
        if (reasons[column] && !refused(column))
            questions.push_back({row, column, *reasons[column]});
    }
    return questions;
}

}  // namespace toolbox::meter
