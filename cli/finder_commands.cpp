// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_commands.h"

#include <memory>

#include "cli/data_files.h"
#include "cli/transfer_session.h"
#include "finder/download_image.h"
#include "finder/finder_c_listing.h"
#include "finder/finder_download.h"
#include "finder/plan_records.h"
#include "finder/plan_sheet_check.h"
#include "finder/plan_text_listing.h"
#include "finder/workbook_reader.h"

namespace toolbox {

using namespace finder;

namespace {

CommandOutcome written(const std::filesystem::path& path, const std::optional<std::string>& problem)
{
    if (problem)
        return {BadInput, *problem};
    return {Done, "Wrote " + path.string()};
}

// "Download": the workbook is read once; the plan is asked about, goes to
// Plan.bin beside the device image file, is patched into that file, and the
// file is sent.
CommandOutcome download(const CommandLine& line)
{
    TransferSession session({line.port, line.portOverrides, line.trace, line.quiet});
    const DataFile deviceImage = dataFile(line.deviceImage, "Kp7ToolBox", DeviceImageFileName);
    if (deviceImage.missing)
        return {BadInput, *deviceImage.missing};
    auto plan = std::make_unique<FinderPlan>();
    if (const auto problem = importPlanWorkbook({line.workbookReader}, line.input, *plan))
        return {BadInput, *problem};
    // Asked before any file is written.
    if (!line.force) {
        if (const auto questions = planQuestionLines(*plan); !questions.empty())
            return {BadInput, questionList(questions) + "\n" + NotSentForQuestions};
    }
    auto image = std::make_unique<Image>();
    if (const auto refusal = prepareFinderImage(*plan, deviceImage.path, *image))
        return {BadInput, refusal->message};
    return session.run(finderDownloadProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendFinderImage(serial, port, *image, events), std::nullopt};
    });
}

CommandOutcome check(const CommandLine& line)
{
    const OpenedPlanSheet opened = readPlanWorkbook({line.workbookReader}, line.input);
    if (!opened.sheet)
        return {BadInput, opened.error.value_or("")};
    const PlanSheetCheck check = checkPlanSheet(*opened.sheet);
    if (!check.faults.empty())
        return faultsFound(check.faults);
    std::string message = line.input.filename().string() + ": " + std::to_string(check.entries) +
                          (check.entries == 1 ? " entry" : " entries") + ", no faults";
    auto plan = std::make_unique<FinderPlan>();
    if (!importPlanSheet(*opened.sheet, *plan)) {
        if (const auto questions = planQuestionLines(*plan); !questions.empty())
            message += "\n" + questionList(questions);
    }
    return {Done, message};
}

}  // namespace

CommandOutcome runFinderCommand(const CommandLine& line)
{
    if (line.command == "download")
        return download(line);
    if (line.command == "check")
        return check(line);

    auto plan = std::make_unique<FinderPlan>();
    if (const auto problem = importPlanWorkbook({line.workbookReader}, line.input, *plan))
        return {BadInput, *problem};
    if (line.command == "export-text") {
        const auto path = line.outDir / PlanTextFileName;
        return written(path, writePlanTextListing(path, *plan));
    }
    if (line.command == "export-c") {
        const auto path = line.outDir / PlanCFileName;
        return written(path, writePlanCListing(path, *plan));
    }
    const auto path = line.outDir / PlanBinFileName;
    return written(path, savePlanRecords(*plan, path));
}

}  // namespace toolbox
