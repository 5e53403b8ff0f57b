// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a plan workbook in a process of its own: the reader program runs
// the workbook readers (FreeXL, liborcus) on one file and hands back the
// plan sheet's cells. A workbook that crashes those libraries, or makes them
// run on or take all memory, then ends only that process; the caller says
// why and carries on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "finder/finder_plan.h"
#include "finder/plan_import.h"
#include "finder/plan_sheet.h"
#include "finder/reader_exchange.h"
#include "problem/result.h"

namespace toolbox::finder {

// No reader comes near these: a plan of 301 rows takes a few milliseconds.
constexpr std::uintmax_t ReaderAddressSpaceBytes = 512 * 1024 * 1024;
constexpr int ReaderProcessorSeconds = 10;

#ifdef TOOLBOX_ADDRESS_SANITIZED
constexpr bool ReaderAddressSpaceLimited = false;
#else
constexpr bool ReaderAddressSpaceLimited = true;
#endif

struct WorkbookReader {
    std::filesystem::path program;  // the reader program
    std::chrono::milliseconds timeLimit{15000};  // on the clock, waiting for its answer
    // Called about every 50 ms while the reader runs: a window keeps drawing
    // itself through the seconds a workbook may take.
    std::function<void()> whileWaiting = {};
};

// The plan sheet of `workbook` as the reader program read it, or why there
// is none: WorkbookNotOpened when it is missing, not a regular file or larger
// than any plan workbook (the reader is not started then), the reader's own
// refusal, or WorkbookReaderFailed when it crashed, was killed, ran out of
// time or answered out of form.
OpenedPlanSheet readPlanWorkbook(const WorkbookReader& reader, const std::filesystem::path& workbook);

// Empties the plan first, then imports the sheet the reader read; the problem
// says why the workbook or a row of it could not be imported.
Result<> importPlanWorkbook(const WorkbookReader& reader, const std::filesystem::path& workbook,
                                              FinderPlan& plan, const ImportProgress& progress = {});

}  // namespace toolbox::finder
