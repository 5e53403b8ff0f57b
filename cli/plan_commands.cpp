// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_commands.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/device_image_message.h"
#include "cli/plan_listing.h"
#include "finder/device_image_plan.h"
#include "finder/plan_channels.h"
#include "finder/plan_workbook_writer.h"
#include "finder/workbook_reader.h"
#include "meter/device_image_plan.h"
#include "meter/plan_grid_channels.h"
#include "meter/plan_image.h"
#include "meter/plan_judgement.h"
#include "meter/plan_text_file.h"
#include "plan/satellites/satellite_channels.h"

namespace toolbox {

using namespace satellites;

namespace {

constexpr const char* BandHint = " (--band low|high)";

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

bool isMeterPlan(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".txt";
}

int channelSlots(const std::filesystem::path& out)
{
    return isMeterPlan(out) ? meter::ChannelSlots : finder::FinderEntries;
}

// The meter's text plan exactly as the editor's "Save" writes it, or the
// finder's workbook.
std::optional<std::string> writePlan(const std::filesystem::path& out, const std::vector<PlanChannel>& channels)
{
    if (isMeterPlan(out))
        return meter::writePlanTextFile(out, meter::planGridOf(channels));
    return finder::writePlanWorkbook(out, channels);
}

CommandOutcome written(const std::filesystem::path& out, const std::vector<PlanChannel>& channels,
                       std::string summary)
{
    if (const auto refusal = channelLimitRefusal(channels.size(), channelSlots(out)))
        return {BadInput, *refusal + BandHint};
    if (const auto problem = writePlan(out, channels))
        return {BadInput, *problem};
    return {Done, summary + "Wrote " + out.string() + ": " + std::to_string(channels.size()) +
                      (channels.size() == 1 ? " row" : " rows")};
}

CommandOutcome listSatellites(const CommandLine& line)
{
    const std::string filter = line.arguments.empty() ? "" : line.arguments.front();
    const TableListing listing = listTables(line.tables, filter);
    if (listing.error)
        return {BadInput, *listing.error};
    if (listing.tables.empty())
        return {Done, "No table's name holds '" + filter + "'"};
    std::size_t width = 0;
    for (const TableSummary& table : listing.tables)
        width = std::max(width, table.name.size());
    std::string lines;
    for (const TableSummary& table : listing.tables) {
        lines += (lines.empty() ? "" : "\n") + padded(table.name, width + 2) +
                 padded(table.position ? table.position->text() : "-", 8) + std::to_string(table.transponders);
    }
    return {Done, lines};
}

std::string rangesText(const LnbType& lnb)
{
    std::string text;
    for (const FrequencyRange& range : lnb.ranges)
        text += (text.empty() ? "" : " and ") + std::to_string(range.low) + "-" + std::to_string(range.high);
    return text + " MHz";
}

CommandOutcome listLnbs()
{
    std::string lines;
    for (const LnbType& lnb : offeredLnbTypes()) {
        std::string oscillators = "LO " + std::to_string(lnb.lowLo);
        if (lnb.twoBands())
            oscillators += "/" + std::to_string(lnb.highLo) + ", switch " + std::to_string(lnb.switchFrequency);
        lines += (lines.empty() ? "" : "\n") + padded(lnb.alias, 14) + padded(oscillators, 30) +
                 padded(rangesText(lnb), 34) + lnb.description;
    }
    return {Done, lines};
}

ChannelChoice channelChoice(const CommandLine& line)
{
    ChannelChoice choice;
    if (line.lnb != "auto")
        choice.lnb = findLnbType(line.lnb);
    if (line.band == "low")
        choice.band = Band::Low;
    else if (line.band == "high")
        choice.band = Band::High;
    return choice;
}

CommandOutcome fromSatellites(const CommandLine& line)
{
    const ChannelChoice choice = channelChoice(line);
    std::vector<PlanChannel> channels;
    std::string summary;
    for (const std::string& name : line.arguments) {
        const TableFile file = findTable(line.tables, name);
        if (file.error)
            return {BadInput, *file.error};
        const TableChannels table = tableChannels(file.path, parseOrbitalPosition(line.position), choice);
        if (table.error)
            return {BadInput, *table.error};
        if (table.needsPosition) {
            return {BadInput, table.table + " carries no position in its name: give it with --position, such as "
                                            "--position 13.0E"};
        }
        summary += channelSummary(table.table, table.channels) + "\n";
        channels.insert(channels.end(), table.channels.channels.begin(), table.channels.channels.end());
    }
    return written(line.outFile, channels, summary);
}

// A plan one tool refuses is not handed to the other: the meter's judgement
// of the plan, as the meter tool and `toolbox meter check` make it, and the
// other tool's number of channels.
std::optional<CommandOutcome> refusal(const std::vector<PlanChannel>& channels, const std::filesystem::path& out)
{
    const meter::PlanJudgement judgement = meter::judgePlan(meter::planGridOf(channels));
    if (!judgement.refusals.empty())
        return faultsFound(meter::findingLines(judgement.refusals));
    const int limit = channelSlots(out);
    if (channels.size() > static_cast<std::size_t>(limit)) {
        return CommandOutcome{BadInput, "The plan has " + std::to_string(channels.size()) + " channels; the " +
                                            (isMeterPlan(out) ? "meter" : "finder") + " holds " +
                                            std::to_string(limit)};
    }
    return std::nullopt;
}

void setTonesFromLo(const CommandLine& line, std::vector<PlanChannel>& channels)
{
    const ChannelChoice choice = channelChoice(line);
    for (PlanChannel& channel : channels)
        channel.tone = toneForLo(choice.lnb ? *choice.lnb : automaticLnbType(channel.frequency), channel.lo);
}

// The finder has no 22K; a meter plan made from a workbook takes it from
// each row's LO: on for the high oscillator of the LNB type, off for any
// other, so that a meter plan comes back from its workbook as it was.
CommandOutcome convert(const CommandLine& line)
{
    const std::filesystem::path in = line.arguments[0];
    const std::filesystem::path out = line.arguments[1];
    std::vector<PlanChannel> channels;
    if (isMeterPlan(in)) {
        const meter::PlanTextRead read = meter::readPlanTextFile(in);
        if (read.message)
            return {BadInput, *read.message};
        const meter::PlanJudgement judgement = meter::judgePlan(read.grid);
        if (!judgement.refusals.empty())
            return faultsFound(meter::findingLines(judgement.refusals));
        channels = meter::planChannelsOf(read.grid);
    } else {
        auto plan = std::make_unique<finder::FinderPlan>();
        if (const auto problem = finder::importPlanWorkbook({line.workbookReader}, in, *plan))
            return {BadInput, *problem};
        channels = finder::planChannelsOf(*plan);
        setTonesFromLo(line, channels);
    }
    if (auto refused = refusal(channels, out))
        return std::move(*refused);
    if (const auto problem = writePlan(out, channels))
        return {BadInput, *problem};
    return {Done, "Wrote " + out.string() + ": " + std::to_string(channels.size()) +
                      (channels.size() == 1 ? " row" : " rows")};
}

// The channels a device image holds, of either tool.
struct ImageChannels {
    std::vector<PlanChannel> channels;
    bool fromMeter = true;
    std::optional<DeviceImageProblem> problem;
};

ImageChannels imageChannels(const std::filesystem::path& path, std::optional<DeviceImageKind> kind)
{
    const DeviceImageFile file = readDeviceImageFile(path, kind);
    if (file.problem)
        return {{}, true, file.problem};
    if (isMeterKind(file.kind)) {
        meter::MeterImagePlan plan = meter::meterPlanOfImage(file.bytes, file.kind, path);
        return {std::move(plan.channels), true, std::move(plan.problem)};
    }
    const finder::FinderImagePlan plan = finder::finderPlanOfImage(file.bytes, file.kind, path);
    return {finder::planChannelsOf(*plan.plan), false, plan.problem};
}

std::string rowsText(std::size_t rows)
{
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// A device image's plan as a plan of either tool; a finder plan written for
// the meter takes its 22K from the LO, as a converted workbook does.
CommandOutcome fromImage(const CommandLine& line)
{
    ImageChannels image = imageChannels(line.input, line.imageKind);
    if (image.problem)
        return {BadInput, deviceImageProblemText(*image.problem)};
    if (!image.fromMeter && isMeterPlan(line.outFile))
        setTonesFromLo(line, image.channels);
    if (auto refused = refusal(image.channels, line.outFile))
        return std::move(*refused);
    if (const auto problem = writePlan(line.outFile, image.channels))
        return {BadInput, *problem};
    return {Done, "Wrote " + line.outFile.string() + ": " + rowsText(image.channels.size()) + " from " +
                      line.input.string()};
}

bool isWorkbook(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xls" || extension == ".xlsx" || extension == ".ods";
}

// Any plan as a table: a text plan as the meter would send it, a workbook as
// the finder imports it, a device image as its records hold it.
CommandOutcome show(const CommandLine& line)
{
    std::vector<PlanChannel> channels;
    bool hasTone = true;
    if (!line.imageKind && isMeterPlan(line.input)) {
        const meter::PlanTextRead read = meter::readPlanTextFile(line.input);
        if (read.message)
            return {BadInput, *read.message};
        const meter::PlanJudgement judgement = meter::judgePlan(read.grid);
        if (!judgement.refusals.empty())
            return faultsFound(meter::findingLines(judgement.refusals));
        channels = meter::planChannelsOf(read.grid);
    } else if (!line.imageKind && isWorkbook(line.input)) {
        auto plan = std::make_unique<finder::FinderPlan>();
        if (const auto problem = finder::importPlanWorkbook({line.workbookReader}, line.input, *plan))
            return {BadInput, *problem};
        channels = finder::planChannelsOf(*plan);
        hasTone = false;
    } else {
        ImageChannels image = imageChannels(line.input, line.imageKind);
        if (image.problem)
            return {BadInput, deviceImageProblemText(*image.problem)};
        channels = std::move(image.channels);
        hasTone = image.fromMeter;
    }
    return {Done, line.csv ? planCsv(channels, hasTone) : planTable(channels, hasTone)};
}

}  // namespace

CommandOutcome runPlanCommand(const CommandLine& line)
{
    if (line.command == "satellites")
        return listSatellites(line);
    if (line.command == "lnbs")
        return listLnbs();
    if (line.command == "from-satellites")
        return fromSatellites(line);
    if (line.command == "from-image")
        return fromImage(line);
    if (line.command == "show")
        return show(line);
    return convert(line);
}

}  // namespace toolbox
