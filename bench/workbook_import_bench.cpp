// SPDX-License-Identifier: GPL-3.0-or-later
// workbook_import_bench: the whole import of a full plan workbook (301
// entries) in each format, as the tools do it: the reader program started
// under its limits, its answer read, the plan imported. Prints the median and
// the slowest of 20 imports against the 100 ms a click may take, and the
// time the same import takes in this process, which is what the reader
// process costs on top.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "messages/problem_message.h"
#include "finder/workbook/workbook_import.h"
#include "finder/workbook_reader.h"

using namespace toolbox::finder;

namespace {

constexpr int Runs = 20;
constexpr double TargetMs = 100;

struct Timing {
    double median = 0;
    double slowest = 0;
};

Timing timed(const std::function<void()>& import)
{
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        import();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(ms);
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main()
{
    const WorkbookReader reader{WORKBOOK_READER_PATH};
    bool withinTarget = true;
    std::printf("%-13s %-30s %12s %12s %12s\n", "workbook", "outcome", "median ms", "slowest ms", "in-process");
    for (const char* name : {"Plan301.xls", "Plan301.xlsx", "Plan301.ods"}) {
        const std::string workbook = std::string(BENCH_WORKBOOKS_DIR) + "/" + name;
        FinderPlan plan;
        std::optional<std::string> problem;
        const Timing apart = timed([&] {
            const auto imported = importPlanWorkbook(reader, workbook, plan);
            problem = imported ? std::nullopt : std::optional(problemMessage(imported.problem()));
        });
        const Timing here = timed([&] { (void)importPlanWorkbookInProcess(workbook, plan); });
        const std::string outcome = problem ? *problem : std::to_string(plan.channels.size()) + " entries";
        std::printf("%-13s %-30.30s %12.1f %12.1f %12.1f%s\n", name, outcome.c_str(), apart.median, apart.slowest,
                    here.median, apart.slowest > TargetMs ? "  above 100 ms" : "");
        withinTarget = withinTarget && apart.slowest <= TargetMs;
    }
    return withinTarget ? 0 : 1;
}
