// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_commands.h"

#include <memory>

#include "cli/data_files.h"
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

SessionOptions sessionOptions(const CommandLine& line)
{
    return {line.port, line.portOverrides, line.trace, line.quiet};
}

CommandOutcome restore(const CommandLine& line, const FactoryImageFile& factoryFile)
{
    TransferSession session(sessionOptions(line));
    auto image = std::make_unique<Image>();
    if (const auto refusal = prepareRestoreImage(factoryFile, *image))
        return {BadInput, refusal->message};
    return session.run(factoryRestoreProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendRestoreImage(serial, port, *image, events), std::nullopt};
    });
}

CommandOutcome download(const CommandLine& line, const FactoryImageFile& factoryFile, MeterPlan& plan)
{
    TransferSession session(sessionOptions(line));
    auto image = std::make_unique<Image>();
    if (const auto refusal = prepareMeterImage(plan, line.input, factoryFile, *image))
        return {BadInput, refusal->message};
    if (const auto questions = judgePlan(plan.grid).questions; !questions.empty() && !line.force)
        return {BadInput, questionList(findingLines(questions)) + "\n" + NotSentForQuestions};
    // Minutes of sending are not spent on a download whose record cannot be kept.
    if (const auto refusal = dumpFileRefusal(line.outDir))
        return {BadInput, *refusal};
    return session.run(meterDownloadProfile(), [&](SerialLine& serial, const PortChoice& port, TransferEvents& events) {
        return sendMeterImage(serial, port, *image, line.outDir, events);
    });
}

CommandOutcome check(const CommandLine& line, const MeterPlan& plan)
{
    const PlanJudgement check = judgePlan(plan.grid);
    const std::vector<std::string> questions = findingLines(check.questions);
    if (!check.refusals.empty()) {
        CommandOutcome outcome = faultsFound(findingLines(check.refusals));
        if (!questions.empty())
            outcome.message += "\n" + questionList(questions);
        return outcome;
    }
    std::string message = line.input.filename().string() + ": " + std::to_string(check.channels) +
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

CommandOutcome exportC(const CommandLine& line, const FactoryImageFile& factoryFile, MeterPlan& plan)
{
    auto image = std::make_unique<Image>();
    if (const auto problem = plan.saveCSource(factoryFile, *image, line.outDir))
        return {BadInput, *problem};
    return {Done, "Wrote " + (line.outDir / CSourceFileName).string()};
}

CommandOutcome saveBin(const CommandLine& line, const FactoryImageFile& factoryFile, MeterPlan& plan)
{
    auto image = std::make_unique<Image>();
    if (const auto refusal = prepareMeterImage(plan, line.input, factoryFile, *image))
        return {BadInput, refusal->message};
    if (const auto problem = saveImageFile(*image, line.outDir))
        return {BadInput, *problem};
    return {Done, "Wrote " + (line.outDir / SavedImageFileName).string()};
}

}  // namespace

CommandOutcome runMeterCommand(const CommandLine& line)
{
    MeterPlan plan;
    if (line.command == "check") {
        if (const auto problem = plan.loadTextFile(line.input))
            return {BadInput, *problem};
        return check(line, plan);
    }

    const DataFile factory = dataFile(line.factoryFile, "Tv3ToolBox", FactoryImageFile::FileName);
    if (factory.missing)
        return {BadInput, *factory.missing};
    const FactoryImageFile factoryFile(factory.path);
    if (line.command == "restore")
        return restore(line, factoryFile);

    if (line.command == "download")
        return download(line, factoryFile, plan);
    if (line.command == "save-bin")
        return saveBin(line, factoryFile, plan);
    if (const auto problem = plan.loadTextFile(line.input))
        return {BadInput, *problem};
    return exportC(line, factoryFile, plan);
}

}  // namespace toolbox
