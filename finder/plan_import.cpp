// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_import.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "finder/finder_problems.h"
#include "finder/latin1_text.h"
#include "plan/channel_name.h"

namespace toolbox::finder {

namespace {

// A number becomes its shortest fixed text, so 13 reads "13"; any other kind of cell gives an
// empty text, which callers take as an empty cell.
std::string cellText(const SheetCell& cell)
{
    if (const auto* number = std::get_if<double>(&cell))
        return fixedNumberText(*number);
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    return {};
}

// A number written as text, blanks around it allowed, as a spreadsheet takes it.
std::optional<double> parseNumber(std::string_view text)
{
    // Unreachable for an empty text from readRounded, but a cell of blanks only ends here and is
    // refused as NotANumber.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars takes no '+', so one is dropped; "+-5" keeps it and fails.
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Trailing characters ("12abc") and the infinities and NaN that from_chars accepts are
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

Problem cellFault(int row, int column, PlanCellFault fault, std::string value = {})
{
    return cellProblem(ProblemKind::PlanCellRefused, row, column, static_cast<int>(fault), std::move(value));
}

// A numeric column times its scale (planColumnScale), rounded with halves to the even neighbour,
// within 0..maximum. An empty cell counts as 0.
std::optional<Problem> readRounded(const PlanSheet& sheet, int row, int column, unsigned maximum, unsigned& value)
{
    const SheetCell cell = sheet.cell(row, column);
    double number = 0;
    if (const auto* given = std::get_if<double>(&cell)) {
        number = *given;
    } else if (const auto* text = std::get_if<std::string>(&cell); text && !text->empty()) {
        const auto parsed = parseNumber(*text);
        if (!parsed)
            return cellFault(row, column, PlanCellFault::NotANumber, latin1ToUtf8(*text));
        number = *parsed;
    }
    // Example: at a scale of 10, 19.25 becomes 192.5 and rounds to 192, while 19.35 gives 194.
    const double rounded = std::nearbyint(number * planColumnScale(column));
    // The negated test also refuses NaN; -0.04 at scale 10 rounds to -0 and passes as 0.
    if (!(rounded >= 0 && rounded <= maximum)) {
        // The problem shows the value before scaling, while limit is the scaled maximum.
        Problem problem = cellFault(row, column, PlanCellFault::OutOfRange, fixedNumberText(number));
        problem.limit = maximum;
        return problem;
    }
    value = static_cast<unsigned>(rounded);
    return std::nullopt;
}

// The code of the cell's first character; the column must not be empty.
std::optional<Problem> readCharacter(const PlanSheet& sheet, int row, int column, std::uint8_t& code)
{
    const std::string text = cellText(sheet.cell(row, column));
    if (text.empty())
        return cellFault(row, column, PlanCellFault::Empty);
    // Only the first byte is taken: "East" gives 'E', and a number cell 5 gives '5'.
    code = static_cast<std::uint8_t>(text[0]);
    return std::nullopt;
}

}  // namespace

std::string fixedNumberText(double number)
{
    // -0 compares equal to 0, so it never comes out as "-0".
    if (number == 0)
        return "0";  // also for -0
    // The largest double has 309 integer digits in fixed notation, which fits with room for the
    // sign and the fraction.
    char digits[400];  // enough for every double in fixed notation
    const auto end = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed).ptr;
    return std::string(digits, end);
}

PlanRowConversion convertPlanRow(const PlanSheet& sheet, int row)
{
    PlanRowConversion converted;
    StoredChannel& channel = converted.channel;
    // Faults are gathered instead of returned, so one call reports every bad cell of the row; a
    // field whose cell failed is not written by its reader.
    const auto keep = [&](std::optional<Problem> fault) {
        if (fault)
            converted.faults.push_back(std::move(*fault));
    };
    keep(readRounded(sheet, row, PlanColumn::Longitude, 32767, channel.position));
    keep(readCharacter(sheet, row, PlanColumn::Hemisphere, channel.hemisphere));
    // The name cell is never refused.
    channel.name = channelName(cellText(sheet.cell(row, PlanColumn::Name)));
    keep(readRounded(sheet, row, PlanColumn::Frequency, 65535, channel.frequency));
    keep(readCharacter(sheet, row, PlanColumn::Polarisation, channel.polarisation));
    keep(readRounded(sheet, row, PlanColumn::SymbolRate, 65535, channel.symbolRate));
    keep(readRounded(sheet, row, PlanColumn::Lo, 65535, channel.lo));
    return converted;
}

bool planGoesOnAfter(const PlanSheet& sheet, int row)
{
    // Only the longitude column decides: a row with other cells filled but this one empty ends the
    // plan.
    return !cellText(sheet.cell(row + 1, PlanColumn::Longitude)).empty();
}

int planEntryCount(const PlanSheet& sheet)
{
    // A count the sheet already knows is used as it is.
    if (const auto known = sheet.entryCount())
        return *known;
    int row = FirstPlanRow;
    while (planGoesOnAfter(sheet, row))
        ++row;
    // Example: rows 2, 3 and 4 filled and row 5 empty stop the loop at row 4, giving 4 − 2 + 1 =
    // 3.
    return row - FirstPlanRow + 1;
}

std::optional<Problem> entryCountFault(int entries)
{
    if (entries <= FinderEntries)
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::PlanTooManyEntries);
    problem.count = entries;
    problem.limit = FinderEntries;
    return problem;
}

Result<> importPlanSheet(const PlanSheet& sheet, FinderPlan& plan, const ImportProgress& progress)
{
    const auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    plan.channels.clear();
    // The count is checked before any row, so a plan that is too long imports nothing.
    std::optional<Problem> problem = entryCountFault(planEntryCount(sheet));
    // Row 2 is converted whatever it holds; the plan ends before the first
    // later row whose column B is empty.
    for (int row = FirstPlanRow; !problem; ++row) {
        PlanRowConversion converted = convertPlanRow(sheet, row);
        if (!converted.faults.empty()) {
            // Only the row's first fault is passed on, and the row itself is not added.
            problem = std::move(converted.faults.front());
            break;
        }
        plan.channels.push_back(converted.channel);
        // The 100th entry reports 0, the 101st reports 1.
        report(static_cast<int>(plan.channels.size() % 100));
        if (!planGoesOnAfter(sheet, row))
            break;
    }
    // The closing 0 is reported on every path, after a problem too.
    report(0);
    if (problem)
        return *std::move(problem);
    return done();
}

}  // namespace toolbox::finder
