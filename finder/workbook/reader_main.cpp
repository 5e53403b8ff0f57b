// SPDX-License-Identifier: GPL-3.0-or-later
// toolbox-workbook-reader WORKBOOK < BYTES: reads the plan sheet of one
// workbook and writes its cells, or why it cannot be imported, to standard
// output in the reader's answer form. The workbook's bytes come on standard
// input, a regular file (the tools hand it a private copy of what they read,
// so the workbook is not opened by its name again); WORKBOOK names it in the
// messages. The tools start it for every import, under limits on memory and
// time, so that a workbook that crashes or exhausts the libraries ends only
// this process.
#include <cstdio>
#include <exception>
#include <string>

#include "finder/finder_problems.h"
#include "finder/reader_exchange.h"
#include "finder/workbook/workbook_import.h"

#ifdef TOOLBOX_ADDRESS_SANITIZED
// Without the limit on address space, a single request of the size a zip
// entry claims is refused instead, as the limit would: it throws bad_alloc.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=512:allocator_may_return_null=1";
}
#endif

int main(int argc, char* argv[])
{
    using namespace toolbox::finder;
    if (argc != 2) {
        std::fputs("Usage: toolbox-workbook-reader WORKBOOK < WORKBOOK\n", stderr);
        return 2;
    }
    const std::string workbook = argv[1];
    std::string answer;
    try {
        // Opened anew by its descriptor's name: read from its start.
        const auto file = readWorkbookBytes("/proc/self/fd/0", workbook);
        answer = writeReaderAnswer(file ? openPlanWorkbookContentInProcess(workbook, std::string(file->begin(), file->end()))
                                        : OpenedPlanSheet{nullptr, file.problem()});
    } catch (const std::exception& error) {
        toolbox::Problem problem = toolbox::problemOf(toolbox::ProblemKind::WorkbookReaderFailed);
        problem.code = static_cast<int>(ReaderFailure::Thrown);
        problem.reason = error.what();
        answer = writeReaderAnswer({nullptr, std::move(problem)});
    }
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() &&
                         std::fflush(stdout) == 0;
    // The libraries' clean-up has nothing left to give.
    std::_Exit(written ? 0 : 1);
}
