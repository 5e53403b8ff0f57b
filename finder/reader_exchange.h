// SPDX-License-Identifier: GPL-3.0-or-later
// What the tools and the workbook reader program share: the workbook's
// bytes, read whole and bounded, refused alike on both sides; and what the
// reader hands back: the plan sheet's cells, or why the workbook cannot be
// imported, in a small text form of our own that the caller reads strictly
// (the reader may be anything that crashed half-way).
//
//   toolbox-sheet-cells 1
//   N <row> <column> <number>              a number, shortest round-trip decimal
//   T <row> <column> <length> <bytes>      a text of that many Latin-1 bytes
//   E <entries>                            the plan's entries in the whole sheet, after the cells
//   end
//
// or, instead of any cell, the refusal as its kind and facts (the workbook
// is the caller's own; the sentence is the caller's to make):
//
//   R <kind> <code> <row> <column> <error> <count> <limit>
//   V <length> <bytes>                     the value
//   W <length> <bytes>                     the reason: a library's own words
//
// each line ended by "\n"; cells in row order, then column order, each once;
// empty cells are left out. The kind is the name of one of the finder's
// kinds a reader refuses with, its code within the kind's cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder/finder_plan.h"
#include "finder/plan_sheet.h"
#include "finder/plan_sheet_layout.h"
#include "problem/result.h"

namespace toolbox::finder {

// No plan workbook comes near it: a plan of 301 rows takes tens of kilobytes.
constexpr std::uintmax_t MaxWorkbookBytes = 16 * 1024 * 1024;

// The whole of `file`, or its refusal naming the workbook as `workbook`
// (WorkbookNotOpened) when it is missing, not a regular file, unreadable or
// larger than MaxWorkbookBytes.
Result<std::vector<std::uint8_t>> readWorkbookBytes(const std::filesystem::path& file, const std::filesystem::path& workbook);

// AddressSanitizer reserves terabytes of address space; its builds cannot
// run under a limit on it. There the sanitizer ends the reader beyond the
// same total of memory (hard_rss_limit_mb), and its allocator refuses any
// single request beyond it.
#if defined(__SANITIZE_ADDRESS__)
#define TOOLBOX_ADDRESS_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOOLBOX_ADDRESS_SANITIZED
#endif
#endif

// The cells the import and the check read: columns A..H of rows 1 to the
// first row after row 2 whose column B is empty, at most the title row, the
// finder's 226 entries and one row to tell that the plan goes on. A longer
// plan is refused by its count of entries, which the answer carries.
constexpr int AnswerColumns = PlanColumn::Lo;
constexpr int MaxAnswerRows = FirstPlanRow + FinderEntries;
// Longer texts are cut: no plan value comes near it. With it the largest
// answer, 228 rows of 8 texts, stays below MaxAnswerBytes.
constexpr std::size_t MaxAnswerTextBytes = 512;
constexpr std::size_t MaxAnswerBytes = 1024 * 1024;

// The reader's side: the cells of the opened sheet, or its refusal. The
// refusal's file is left out.
std::string writeReaderAnswer(const OpenedPlanSheet& opened);

// The caller's side: the sheet of the cells given or the reader's refusal
// (without its file), or where the answer breaks its form
// (WorkbookReaderFailed, AnswerMalformed).
Result<OpenedPlanSheet> readReaderAnswer(std::string_view answer);

}  // namespace toolbox::finder
