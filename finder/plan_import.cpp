// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "finder/latin1_text.h"
#include "plan/channel_name.h"

namespace toolbox::finder {

namespace {

// The shortest text that reads back as the same number, never with an
// exponent, as a text cell would hold it: 13 as "13", 19.2 as "19.2", -0 as "0".
std::string shortestFixedText(double number)
{
    if (number == 0)
        return "0";  // also for -0
    char digits[400];  // enough for every double in fixed notation
    const auto end = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed).ptr;
    return std::string(digits, end);
}

std::string cellText(const SheetCell& cell)
{
    if (const auto* number = std::get_if<double>(&cell))
        return shortestFixedText(*number);
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    return {};
}

// A number written as text, blanks around it allowed, as a spreadsheet takes it.
std::optional<double> parseNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::string place(int row, int column)
{
    return "Row " + std::to_string(row) + ", column " + static_cast<char>('A' + column - 1);
}

// A numeric column times `scale`, rounded with halves to the even neighbour,
// within 0..maximum. An empty cell counts as 0.
std::optional<std::string> readRounded(const PlanSheet& sheet, int row, int column, double scale, unsigned maximum,
                                       unsigned& value)
{
    const SheetCell cell = sheet.cell(row, column);
    double number = 0;
    if (const auto* given = std::get_if<double>(&cell)) {
        number = *given;
    } else if (const auto* text = std::get_if<std::string>(&cell); text && !text->empty()) {
        const auto parsed = parseNumber(*text);
        if (!parsed)
            return place(row, column) + ": \"" + latin1ToUtf8(*text) + "\" is not a number";
        number = *parsed;
    }
    const double rounded = std::nearbyint(number * scale);
    if (!(rounded >= 0 && rounded <= maximum))
        return place(row, column) + ": " + shortestFixedText(number) + " is out of range 0.." +
               shortestFixedText(maximum / scale);
    value = static_cast<unsigned>(rounded);
    return std::nullopt;
}

// The code of the cell's first character; the column must not be empty.
std::optional<std::string> readCharacter(const PlanSheet& sheet, int row, int column, const char* meaning,
                                         std::uint8_t& code)
{
    const std::string text = cellText(sheet.cell(row, column));
    if (text.empty())
        return place(row, column) + " (" + meaning + ") is empty";
    code = static_cast<std::uint8_t>(text[0]);
    return std::nullopt;
}

void storeName(const std::string& text, PlanEntry& entry)
{
    const ChannelName name = channelName(text);
    std::copy(name.begin(), name.end(), entry.begin() + FinderField::Name);
}

void storeHighFirst(unsigned value, PlanEntry& entry, int highField)
{
    entry[highField] = static_cast<std::uint8_t>(value >> 8);
    entry[highField + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

PlanRowConversion convertPlanRow(const PlanSheet& sheet, int row)
{
    PlanRowConversion converted;
    PlanEntry& entry = converted.entry;
    const auto keep = [&](std::optional<std::string> fault) {
        if (fault)
            converted.faults.push_back(std::move(*fault));
    };
    unsigned longitude = 0;
    unsigned frequency = 0;
    unsigned symbolRate = 0;
    unsigned lo = 0;
    keep(readRounded(sheet, row, PlanColumn::Longitude, 10, 32767, longitude));
    keep(readCharacter(sheet, row, PlanColumn::Hemisphere, "W/E", entry[FinderField::Hemisphere]));
    storeName(cellText(sheet.cell(row, PlanColumn::Name)), entry);
    keep(readRounded(sheet, row, PlanColumn::Frequency, 1, 65535, frequency));
    keep(readCharacter(sheet, row, PlanColumn::Polarisation, "H/V", entry[FinderField::Polarisation]));
    keep(readRounded(sheet, row, PlanColumn::SymbolRate, 1, 65535, symbolRate));
    keep(readRounded(sheet, row, PlanColumn::Lo, 1, 65535, lo));

    storeHighFirst(longitude, entry, FinderField::Longitude);
    for (int k = 0; k < 4; ++k)
        entry[FinderField::Frequency + k] = static_cast<std::uint8_t>(frequency >> (24 - 8 * k));
    storeHighFirst(symbolRate, entry, FinderField::SymbolRate);
    storeHighFirst(lo, entry, FinderField::Lo);
    return converted;
}

bool planGoesOnAfter(const PlanSheet& sheet, int row)
{
    return !cellText(sheet.cell(row + 1, PlanColumn::Longitude)).empty();
}

int planEntryCount(const PlanSheet& sheet)
{
    if (const auto known = sheet.entryCount())
        return *known;
    int row = FirstPlanRow;
    while (planGoesOnAfter(sheet, row))
        ++row;
    return row - FirstPlanRow + 1;
}

std::optional<std::string> entryCountFault(int entries)
{
    if (entries <= FinderEntries)
        return std::nullopt;
    return "The plan has " + std::to_string(entries) + " entries; the finder holds " + std::to_string(FinderEntries);
}

std::optional<std::string> importPlanSheet(const PlanSheet& sheet, FinderPlan& plan, const ImportProgress& progress)
{
    const auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    plan.entryCount = 0;
    std::optional<std::string> problem = entryCountFault(planEntryCount(sheet));
    // Row 2 is converted whatever it holds; the plan ends before the first
    // later row whose column B is empty.
    for (int row = FirstPlanRow; !problem; ++row) {
        PlanRowConversion converted = convertPlanRow(sheet, row);
        if (!converted.faults.empty()) {
            problem = std::move(converted.faults.front());
            break;
        }
        plan.table[plan.entryCount++] = converted.entry;
        report(plan.entryCount % 100);
        if (!planGoesOnAfter(sheet, row))
            break;
    }
    report(0);
    return problem;
}

}  // namespace toolbox::finder
