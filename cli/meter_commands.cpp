// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_commands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "messages/meter_problem_message.h"
#include "messages/problem_message.h"
#include "app/tool_names.h"
#include "cli/data_files.h"
#include "cli/exit_status.h"
#include "cli/transfer_session.h"
#include "meter/download_image.h"
#include "meter/factory_restore.h"
#include "meter/meter_download.h"
#include "meter/meter_plan.h"
#include "meter/plan_judgement.h"
#include "meter/plan_image.h"

namespace toolbox {

using namespace meter;

namespace {

// The factory image file the option names, else the windows' one.
struct FactoryFileFound {
    // factoryFileOf sets exactly one of these two: the file when found, otherwise the problem.
    std::optional<FactoryImageFile> file;
    std::optional<Problem> missing;
};

// The given path goes through the same lookup the windows use. The file is wrapped without any
// further check here.
FactoryFileFound factoryFileOf(const std::filesystem::path& given)
{
    const DataFile factory = dataFile(given, MeterToolName, FactoryImageFile::FileName);
    if (factory.missing)
        return {std::nullopt, factory.missing};
    return {FactoryImageFile(factory.path), std::nullopt};
}

struct RestoreOptions {
    TransferOptions transfer;
    std::filesystem::path factoryFile;
};

// The order is: the trace is checked, the factory file is found, the session is made, the restore
// image is built, and only then is anything sent. A problem at any step returns before the port is
// used.
CommandOutcome restore(const RestoreOptions& options, const ProgramContext& context)
{
    const SessionOptions session = sessionOptions(options.transfer, context);
    if (const auto problem = traceProblem(session.trace))
        return failedWith(*problem);
    const FactoryFileFound factory = factoryFileOf(options.factoryFile);
    if (factory.missing)
        return failedWith(*factory.missing);
    TransferSession transfer(session);
    auto image = std::make_unique<Image>();
    if (const Result<> prepared = prepareRestoreImage(*factory.file, *image); !prepared)
        return failedWith(prepared.problem());
    // A restore has nothing to record, so the second part of DownloadResult stays empty.
    return transfer.run(factoryRestoreProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendRestoreImage(serial, port, *image, events), std::nullopt};
    });
}

struct DownloadOptions {
    std::filesystem::path plan;
    TransferOptions transfer;
    std::filesystem::path factoryFile;
    std::filesystem::path outDir;
    bool force = false;
};

// The order is: trace, factory file, session, image, questions, output folder, and last of all the
// send. Every check that can fail ends the command before the port is used.
CommandOutcome download(const DownloadOptions& options, const ProgramContext& context)
{
    const SessionOptions session = sessionOptions(options.transfer, context);
    if (const auto problem = traceProblem(session.trace))
        return failedWith(*problem);
    const FactoryFileFound factory = factoryFileOf(options.factoryFile);
    if (factory.missing)
        return failedWith(*factory.missing);
    TransferSession transfer(session);
    MeterPlan plan;
    auto image = std::make_unique<Image>();
    // This fills both the plan read from the text file and the image built on the factory file.
    // The questions below are judged on the plan's grid.
    if (const Result<> prepared = prepareMeterImage(plan, options.plan, *factory.file, *image); !prepared)
        return failedWith(prepared.problem());
    // Unlike the finder, the image is already built when the questions are asked. Without --force
    // the command still ends with BadInput, and nothing is sent.
    if (const auto questions = judgePlan(plan.grid).questions; !questions.empty() && !options.force)
        return {BadInput, questionList(meterFindingLines(questions)) + "\n" + NotSentForQuestions};
    // Minutes of sending are not spent on a download whose record cannot be kept.
    if (const Result<> writable = dumpFileWritable(options.outDir); !writable)
        return failedWith(writable.problem());
    return transfer.run(meterDownloadProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        // The meter's send returns its own DownloadResult and keeps its record in outDir, which
        // was already checked as writable above.
        return sendMeterImage(serial, port, *image, options.outDir, events);
    });
}

// Refusals make the outcome BadInput, listing the refusals first and then any questions. Questions
// alone still give Done.
CommandOutcome check(const std::filesystem::path& path)
{
    MeterPlan plan;
    if (const Result<> loaded = plan.loadTextFile(path); !loaded)
        return failedWith(loaded.problem());
    const PlanJudgement check = judgePlan(plan.grid);
    const std::vector<std::string> questions = meterFindingLines(check.questions);
    if (!check.refusals.empty()) {
        CommandOutcome outcome = faultsFound(meterFindingLines(check.refusals));
        if (!questions.empty())
            outcome.message += "\n" + questionList(questions);
        return outcome;
    }
    std::string message = path.filename().string() + ": " + std::to_string(check.channels) +
                          (check.channels == 1 ? " channel" : " channels") + ", no faults";
    // A download takes the rows up to the first empty Longitude cell.
    if (plan.channelCount > check.channels) {
        message += "; row " + std::to_string(check.channels + 1) + " has no Longitude, so rows " +
                   std::to_string(check.channels + 1) + " to " + std::to_string(plan.channelCount) +
                   " are not part of the plan";
    }
    if (!questions.empty())
        message += "\n" + questionList(questions);
    return {Done, message};
}

// export-c and save-bin: a plan, the factory image file and where to write.
struct WriteOptions {
    std::filesystem::path plan;
    std::filesystem::path factoryFile;
    std::filesystem::path outDir;
};

// Reads the plan file, --factory and --out-dir, in that order, so the first refused value among
// them is the one reported.
WriteOptions writeOptions(CommandOptions& options)
{
    return {options.file(), options.factoryFile(), options.outDir()};
}

// The factory file is found before the plan is loaded. The plan is not judged here, so questions
// and refusals do not stop an export. The reported path is built from CSourceFileName, not
// returned by saveCSource.
CommandOutcome exportC(const WriteOptions& options)
{
    const FactoryFileFound factory = factoryFileOf(options.factoryFile);
    if (factory.missing)
        return failedWith(*factory.missing);
    MeterPlan plan;
    if (const Result<> loaded = plan.loadTextFile(options.plan); !loaded)
        return failedWith(loaded.problem());
    auto image = std::make_unique<Image>();
    if (const Result<> saved = plan.saveCSource(*factory.file, *image, options.outDir); !saved)
        return failedWith(saved.problem());
    return {Done, "Wrote " + (options.outDir / CSourceFileName).string()};
}

// Builds the same image a download would send and writes it to outDir. As with exportC, no
// judgement is made and --force plays no part.
CommandOutcome saveBin(const WriteOptions& options)
{
    const FactoryFileFound factory = factoryFileOf(options.factoryFile);
    if (factory.missing)
        return failedWith(*factory.missing);
    MeterPlan plan;
    auto image = std::make_unique<Image>();
    if (const Result<> prepared = prepareMeterImage(plan, options.plan, *factory.file, *image); !prepared)
        return failedWith(prepared.problem());
    if (const Result<> saved = saveImageFile(*image, options.outDir); !saved)
        return failedWith(saved.problem());
    return {Done, "Wrote " + (options.outDir / SavedImageFileName).string()};
}

}  // namespace

CommandRun meterRestore(CommandOptions& options)
{
    RestoreOptions own{options.transfer(), options.factoryFile()};
    // The options are copied into the closure, so it does not depend on the CommandOptions after
    // parsing.
    return [own](const ProgramContext& context) { return restore(own, context); };
}

CommandRun meterDownload(CommandOptions& options)
{
    DownloadOptions own{options.file(), options.transfer(), options.factoryFile(), options.outDir(), options.force()};
    return [own](const ProgramContext& context) { return download(own, context); };
}

// Only the plan's path is captured. The context is unused, so checking needs no port, trace or
// workbook reader.
CommandRun meterCheck(CommandOptions& options)
{
    return [plan = options.file()](const ProgramContext&) { return check(plan); };
}

CommandRun meterExportC(CommandOptions& options)
{
    return [own = writeOptions(options)](const ProgramContext&) { return exportC(own); };
}

CommandRun meterSaveBin(CommandOptions& options)
{
    return [own = writeOptions(options)](const ProgramContext&) { return saveBin(own); };
}

}  // namespace toolbox
