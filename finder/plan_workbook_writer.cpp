// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_workbook_writer.h"

#include <xlsxwriter.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "finder/latin1_text.h"
#include "finder/plan_sheet_layout.h"
#include "plan/decimal_text.h"
#include "plan/file_replacement.h"

namespace toolbox::finder {

namespace {

// libxlsxwriter counts columns from 0.
constexpr lxw_col_t column(int planColumn)
{
    // Plan columns are 1-based; e.g. PlanColumn::Longitude, 2, becomes index 1, column B.
    return static_cast<lxw_col_t>(planColumn - 1);
}

// Texts of the plan are Latin-1; the workbook holds UTF-8.
lxw_error writeText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& latin1)
{
    return worksheet_write_string(sheet, row, column, latin1ToUtf8(latin1).c_str(), nullptr);
}

// All eight cells are written before any result is looked at, in column order, and the first
// failure in that order is returned. Column A gets the 0-based row, so the entry in sheet row 2 is
// numbered 1.
lxw_error writeEntry(lxw_worksheet* sheet, lxw_row_t row, const PlanChannel& channel)
{
    const lxw_error errors[] = {
        worksheet_write_number(sheet, row, column(PlanColumn::Number), row, nullptr),
        worksheet_write_number(sheet, row, column(PlanColumn::Longitude), leadingDecimalNumber(channel.longitude),
                               nullptr),
        writeText(sheet, row, column(PlanColumn::Hemisphere), std::string(1, channel.hemisphere)),
        writeText(sheet, row, column(PlanColumn::Name), channel.name),
        worksheet_write_number(sheet, row, column(PlanColumn::Frequency), channel.frequency, nullptr),
        writeText(sheet, row, column(PlanColumn::Polarisation), std::string(1, channel.polarisation)),
        worksheet_write_number(sheet, row, column(PlanColumn::SymbolRate), channel.symbolRate, nullptr),
        worksheet_write_number(sheet, row, column(PlanColumn::Lo), channel.lo, nullptr),
    };
    for (const lxw_error error : errors)
        if (error != LXW_NO_ERROR)
            return error;
    return LXW_NO_ERROR;
}

// libxlsxwriter writes to a name: it is given the temporary file's own
// descriptor by its /proc name, so no other file can take its place.
Result<> writeWorkbook(int descriptor, std::span<const PlanChannel> channels)
{
    const auto refused = [](std::string reason) {
        Problem problem = problemOf(ProblemKind::FileNotWritten);
        problem.reason = std::move(reason);
        return problem;
    };
    const std::string file = "/proc/self/fd/" + std::to_string(descriptor);
    lxw_workbook* workbook = workbook_new(file.c_str());
    // A workbook that cannot be made is reported with the library's allocation-failure message.
    if (!workbook)
        return refused(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, PlanSheetName);
    // A missing sheet counts as an allocation failure, and each loop below stops at the first
    // error.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int title = 0; title < PlanColumn::Count && error == LXW_NO_ERROR; ++title)
        error = worksheet_write_string(sheet, 0, column(PlanColumn::Number + title), PlanColumnTitles[title], nullptr);
    // 0-based: row 1 here is sheet row 2, the first entry's.
    lxw_row_t row = FirstPlanRow - 1;
    for (auto channel = channels.begin(); channel != channels.end() && error == LXW_NO_ERROR; ++channel, ++row)
        error = writeEntry(sheet, row, *channel);
    // Closing writes the file and frees the workbook, also after a failure.
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    // errno is cleared just before closing and taken just after, so a nonzero value comes from the
    // close's own file writes.
    const int systemError = errno;
    // A failure while filling the sheet takes precedence over one from closing.
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error == LXW_NO_ERROR)
        return done();
    // A full disk says so, not only that the zip failed.
    if (closed != LXW_NO_ERROR && systemError != 0) {
        // The problem carries the system error number instead of the library's words.
        Problem problem = problemOf(ProblemKind::FileNotWritten);
        problem.error = systemError;
        return problem;
    }
    std::string reason = lxw_strerror(error);
    // The library's message loses a trailing full stop, so the reason can go on inside a longer
    // sentence.
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return refused(reason);
}

}  // namespace

Result<> writePlanWorkbook(const std::filesystem::path& path, std::span<const PlanChannel> channels)
{
    // The span is captured by value, only its pointer and length, so the channels must stay alive
    // until replaceFile returns.
    return replaceFile(path, [channels](int descriptor) { return writeWorkbook(descriptor, channels); });
}

}  // namespace toolbox::finder
