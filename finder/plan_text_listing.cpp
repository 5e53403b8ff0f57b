// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_text_listing.h"

#include "plan/file_replacement.h"

namespace toolbox::finder {

namespace {

std::string rightAligned(unsigned value)
{
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, ' ') + digits;
}

std::string quoted(char quote, const std::uint8_t* bytes, std::size_t count)
{
    return quote + std::string(bytes, bytes + count) + quote;
}

}  // namespace

std::string planTextLine(const PlanEntry& entry)
{
    // The longitude, its comma and blanks always take eight characters.
    std::string line = std::to_string(highFirst(entry, FinderField::Longitude)) + ",";
    line.append(8 - line.size(), ' ');
    line += quoted('\'', &entry[FinderField::Hemisphere], 1) + ", ";
    line += quoted('"', &entry[FinderField::Name], PlanNameLength) + " , ";
    line += rightAligned(highFirst(entry, FinderField::Frequency + 2)) + ", ";
    line += quoted('\'', &entry[FinderField::Polarisation], 1) + ", ";
    line += rightAligned(highFirst(entry, FinderField::SymbolRate) & 0x7FFF) + ", ";
    line += rightAligned(highFirst(entry, FinderField::Lo)) + ", ";
    line += "\r\n";
    return line;
}

Result<> writePlanTextListing(const std::filesystem::path& path, const FinderPlan& plan)
{
    std::string text;
    for (const PlanEntry& entry : plan.entries())
        text += planTextLine(entry);
    return replaceFile(path, text);
}

}  // namespace toolbox::finder
