// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_commands.h"

#include <memory>

#include "messages/problem_message.h"
#include "app/tool_names.h"
#include "cli/data_files.h"
#include "cli/exit_status.h"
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

// A failed write gives its problem's status and sentence. A successful one gives Done and "Wrote
// PATH".
CommandOutcome written(const std::filesystem::path& path, const Result<>& result)
{
    if (!result)
        return failedWith(result.problem());
    return {Done, "Wrote " + path.string()};
}

// Copied into the command's closure, so the values read while parsing outlive the CommandOptions
// they came from.
struct DownloadOptions {
    std::filesystem::path workbook;
    TransferOptions transfer;
    std::filesystem::path deviceImage;
    bool force = false;
};

// "Download": the workbook is read once; the plan is asked about, goes to
// Plan.bin beside the device image file, is patched into that file, and the
// file is sent.
CommandOutcome download(const DownloadOptions& options, const ProgramContext& context)
{
    // The trace is checked first, so a bad trace path ends the command before any data file or
    // workbook is read.
    const SessionOptions settings = sessionOptions(options.transfer, context);
    if (const auto problem = traceProblem(settings.trace))
        return failedWith(*problem);
    TransferSession session(settings);
    const DataFile deviceImage = dataFile(options.deviceImage, FinderToolName, DeviceImageFileName);
    if (deviceImage.missing)
        return failedWith(*deviceImage.missing);
    // The workbook is read through the external reader program that start-up found, not by this
    // process.
    const WorkbookReader reader{context.workbookReader};
    FinderPlan plan;
    if (const auto imported = importPlanWorkbook(reader, options.workbook, plan); !imported)
        return failedWith(imported.problem());
    // Asked before any file is written.
    if (!options.force) {
        // Unless --force is given, any question ends the command with BadInput, listing the
        // questions followed by NotSentForQuestions. Nothing has been written yet at this point,
        // because Plan.bin is only made by prepareFinderImage below.
        if (const auto questions = problemLines(planQuestions(plan)); !questions.empty())
            return {BadInput, questionList(questions) + "\n" + NotSentForQuestions};
    }
    // The image is on the heap and lives in this frame until session.run returns, because the
    // callback captures it by reference.
    auto image = std::make_unique<Image>();
    if (const auto prepared = prepareFinderImage(plan, deviceImage.path, *image); !prepared)
        return failedWith(prepared.problem());
    // The finder's send gives only its result, so the second part of DownloadResult stays empty.
    return session.run(finderDownloadProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendFinderImage(serial, port, *image, events), std::nullopt};
    });
}

// Faults make the outcome BadInput with one fault per line. Otherwise the entry count is reported,
// for example "Plan.xlsx: 1 entry, no faults". Questions are added to the message but never change
// the Done status.
CommandOutcome check(const std::filesystem::path& workbook, const ProgramContext& context)
{
    const OpenedPlanSheet opened = readPlanWorkbook({context.workbookReader}, workbook);
    // A sheet that failed to open without a stated problem is reported as a default Problem.
    if (!opened.sheet)
        return failedWith(opened.problem.value_or(Problem{}));
    const PlanSheetCheck check = checkPlanSheet(*opened.sheet);
    if (!check.faults.empty())
        return faultsFound(problemLines(check.faults));
    std::string message = workbook.filename().string() + ": " + std::to_string(check.entries) +
                          (check.entries == 1 ? " entry" : " entries") + ", no faults";
    FinderPlan plan;
    // Questions are only listed when the sheet imports. A failed import leaves the no-faults
    // message and still returns Done.
    if (importPlanSheet(*opened.sheet, plan)) {
        if (const auto questions = problemLines(planQuestions(plan)); !questions.empty())
            message += "\n" + questionList(questions);
    }
    return {Done, message};
}

// The exports: the plan imported from the workbook, written to one file.
using PlanWriter = Result<> (*)(const std::filesystem::path&, FinderPlan&);

// The workbook path and the output path (outDir / fileName) are read while the options are being
// parsed, so a refused --out-dir is recorded before anything runs. The writer is a plain function
// pointer, so only capture-less lambdas fit.
CommandRun planWritten(CommandOptions& options, const char* fileName, PlanWriter write)
{
    return [workbook = options.file(), path = options.outDir() / fileName, write](const ProgramContext& context) {
        FinderPlan plan;
        if (const auto imported = importPlanWorkbook({context.workbookReader}, workbook, plan); !imported)
            return failedWith(imported.problem());
        return written(path, write(path, plan));
    };
}

}  // namespace

CommandRun finderDownload(CommandOptions& options)
{
    // Braced initialisation reads the options from left to right. If transfer() refuses a value,
    // that refusal is recorded before any later option can refuse one.
    DownloadOptions own{options.file(), options.transfer(), options.deviceImage(), options.force()};
    return [own](const ProgramContext& context) { return download(own, context); };
}

CommandRun finderCheck(CommandOptions& options)
{
    return [workbook = options.file()](const ProgramContext& context) { return check(workbook, context); };
}

CommandRun finderExportText(CommandOptions& options)
{
    return planWritten(options, PlanTextFileName, [](const std::filesystem::path& path, FinderPlan& plan) {
        return writePlanTextListing(path, plan);
    });
}

CommandRun finderExportC(CommandOptions& options)
{
    return planWritten(options, PlanCFileName, [](const std::filesystem::path& path, FinderPlan& plan) {
        return writePlanCListing(path, plan);
    });
}

// savePlanRecords takes the plan first, so this lambda swaps the arguments into the PlanWriter
// order.
CommandRun finderSaveBin(CommandOptions& options)
{
    return planWritten(options, PlanBinFileName,
                       [](const std::filesystem::path& path, FinderPlan& plan) { return savePlanRecords(plan, path); });
}

}  // namespace toolbox
