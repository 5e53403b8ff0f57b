// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_text_file.h"

#include <algorithm>
#include <vector>

#include "plan/file_replacement.h"
#include "plan/input_file.h"

namespace toolbox::meter {

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// An empty line has no fields; any other line has one more than its commas.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    if (line.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!fields.back().empty() && fields.back().back() == ' ')
        fields.back().pop_back();
    return fields;
}

// A row with nothing but its number: the grid's spare rows.
bool isEmptyRow(const std::vector<std::string>& fields)
{
    return std::all_of(fields.begin() + std::min<std::size_t>(fields.size(), 1), fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

bool isEmptyRow(const PlanGrid& grid, int row)
{
    for (int c = 1; c < grid.columnCount(); ++c) {
        if (!grid.cell(row, c).empty())
            return false;
    }
    return true;
}

Problem counted(Problem problem, long long count, long long limit)
{
    problem.count = count;
    problem.limit = limit;
    return problem;
}

// Counted without splitting, so that a line of a million commas is refused
// before any of its fields is made.
std::size_t fieldCount(const std::string& line)
{
    return line.empty() ? 0 : 1 + static_cast<std::size_t>(std::ranges::count(line, ','));
}

}  // namespace

Result<PlanTextRead> readPlanTextFile(const std::filesystem::path& path, const std::function<void(int)>& progress)
{
    // A folder, a pipe or /dev/zero would abort, block or fill the memory.
    const Result<std::vector<std::uint8_t>> file = readInputFile(path, MaxPlanFileBytes, FileRole::PlanFile);
    if (!file)
        return file.problem();
    return readPlanText(std::string(file->begin(), file->end()), path.filename().string(), progress);
}

Result<PlanTextRead> readPlanText(const std::string& text, const std::string& fileName,
                                  const std::function<void(int)>& progress)
{
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty())
        return problemOf(ProblemKind::MeterPlanFileEmpty, fileName);
    // Empty rows at the end are no channels: older saves wrote the grid's
    // spare rows.
    int lastChannelLine = static_cast<int>(lines.size()) - 1;
    while (lastChannelLine > 0 && isEmptyRow(splitFields(lines[static_cast<std::size_t>(lastChannelLine)])))
        --lastChannelLine;
    const int channelLines = lastChannelLine;
    if (channelLines > MaxPlanFileChannels)
        return counted(problemOf(ProblemKind::MeterPlanFileTooLong, fileName), channelLines, MaxPlanFileChannels);
    // Every row of the grid takes the header's width.
    if (const std::size_t headerFields = fieldCount(lines[0]); headerFields > PlanColumns::Count) {
        return counted(problemOf(ProblemKind::MeterPlanHeaderTooWide), static_cast<long long>(headerFields),
                       PlanColumns::Count);
    }

    const int columns = static_cast<int>(fieldCount(lines[0]));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        if (const std::size_t fields = fieldCount(lines[row]); fields > static_cast<std::size_t>(columns)) {
            Problem tooWide = counted(problemOf(ProblemKind::MeterPlanRowTooWide), static_cast<long long>(fields),
                                      columns);
            tooWide.row = row;
            return tooWide;
        }
    }
    PlanTextRead result;
    result.grid.clear();
    result.grid.setColumnCount(columns);
    // The empty lines after the last channel become no rows.
    for (int row = 0; row <= lastChannelLine; ++row) {
        std::vector<std::string> fields = splitFields(lines[row]);
        result.grid.appendRow();
        for (int t = 0; t < static_cast<int>(fields.size()); ++t)
            result.grid.setCell(row, t, std::move(fields[t]));
        if (progress)
            progress((row + 1) % 100);
    }
    result.channelCount = channelLines;
    return result;
}

Result<> writePlanTextFile(const std::filesystem::path& path, const PlanGrid& grid)
{
    // The header row always; the empty rows at the end never.
    int rows = grid.rowCount();
    while (rows > 1 && isEmptyRow(grid, rows - 1))
        --rows;
    std::string text;
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += "\r\n";
        for (int c = 0; c < grid.columnCount(); ++c) {
            text += grid.cell(r, c);
            text += c + 1 < grid.columnCount() ? "," : " ";
        }
    }

    return replaceFile(path, text);
}

}  // namespace toolbox::meter
