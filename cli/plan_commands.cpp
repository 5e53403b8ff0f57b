// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_commands.h"

#include <algorithm>

#include "messages/meter_problem_message.h"
#include "messages/problem_message.h"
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
#include "plan/text_case.h"

namespace toolbox {

using namespace satellites;

namespace {

// Added to the refusal that written() gives when there are too many channels, since one band of
// the tables alone may fit.
constexpr const char* BandHint = " (--band low|high)";

// Pads with spaces up to width but never cuts: "Astra" at width 8 becomes "Astra   ", while a
// 10-character text at width 8 stays 10 long and pushes the next column right.
std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

bool hasExtension(const std::filesystem::path& path, std::string_view extension)
{
    // extension() keeps the dot and the comparison ignores case, so "PLAN.TXT" matches ".txt".
    return equalIgnoringCase(path.extension().string(), extension);
}

bool isMeterPlan(const std::filesystem::path& path)
{
    // The tool is judged by extension alone, never by content: any path not ending in .txt counts
    // as the finder's.
    return hasExtension(path, ".txt");
}

int channelSlots(const std::filesystem::path& out)
{
    // The destination's capacity, chosen by the output path's extension just as writePlan chooses
    // the format.
    return isMeterPlan(out) ? meter::ChannelSlots : finder::FinderEntries;
}

// The meter's text plan exactly as the editor's "Save" writes it, or the
// finder's workbook.
Result<> writePlan(const std::filesystem::path& out, const std::vector<PlanChannel>& channels)
{
    // The meter's writer takes a grid, so the channel list is laid out as one first.
    if (isMeterPlan(out))
        return meter::writePlanTextFile(out, meter::planGridOf(channels));
    return finder::writePlanWorkbook(out, channels);
}

CommandOutcome written(const std::filesystem::path& out, const std::vector<PlanChannel>& channels,
                       std::string summary)
{
    // Checked before writing, so a plan over the limit leaves no file behind.
    if (const auto refusal = channelLimitRefusal(channels.size(), channelSlots(out)))
        return {exitStatusOf(refusal->kind), problemMessage(*refusal) + BandHint};
    if (const Result<> saved = writePlan(out, channels); !saved)
        return failedWith(saved.problem());
    // The summary already ends in a newline per table, so "Wrote" starts its own line; 1 gives "1
    // row", 0 gives "0 rows".
    return {Done, summary + "Wrote " + out.string() + ": " + std::to_string(channels.size()) +
                      (channels.size() == 1 ? " row" : " rows")};
}

CommandOutcome listSatellites(const std::filesystem::path& tables, const std::string& filter)
{
    const TableListing listing = listTables(tables, filter);
    if (listing.problem)
        return failedWith(*listing.problem);
    // Reached only when the listing had no problem and nothing matched the filter.
    if (listing.tables.empty())
        return {Done, "No table's name holds '" + filter + "'"};
    // With names "Astra" and "Hotbird13", width is 9 and each name is padded to 11, so at least
    // two spaces part the columns; a table without a position shows "-" in an 8-wide column.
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
        // The high oscillator and switch frequency are shown only for two-band types.
        if (lnb.twoBands())
            oscillators += "/" + std::to_string(lnb.highLo) + ", switch " + std::to_string(lnb.switchFrequency);
        // Fixed widths of 14, 30 and 34; a longer text shifts the rest of its line, since padded
        // never cuts.
        lines += (lines.empty() ? "" : "\n") + padded(lnb.alias, 14) + padded(oscillators, 30) +
                 padded(rangesText(lnb), 34) + lnb.description;
    }
    return {Done, lines};
}

ChannelChoice channelChoice(const std::string& lnb, const std::string& band = {})
{
    ChannelChoice choice;
    // "auto" leaves choice.lnb empty so the type is picked later for each frequency; any other
    // text is looked up by name.
    if (lnb != "auto")
        choice.lnb = findLnbType(lnb);
    // Any band text other than "low" or "high", the empty default included, leaves choice.band
    // unset.
    if (band == "low")
        choice.band = Band::Low;
    else if (band == "high")
        choice.band = Band::High;
    return choice;
}

// Copied out of the command options when the command is read, so the returned command owns them.
struct FromSatellitesOptions {
    std::vector<std::string> names;
    std::string lnb;
    std::string band;
    std::string position;
    std::filesystem::path tables;
    std::filesystem::path out;
};

CommandOutcome fromSatellites(const FromSatellitesOptions& options)
{
    const ChannelChoice choice = channelChoice(options.lnb, options.band);
    std::vector<PlanChannel> channels;
    std::string summary;
    // Tables are read in the order named and their channels appended in that order; the first
    // failing table ends the command before anything is written.
    for (const std::string& name : options.names) {
        const TableFile file = findTable(options.tables, name);
        if (file.problem)
            return failedWith(*file.problem);
        // The same --position text is handed to every table; a table that still lacks a position
        // reports needsPosition.
        const TableChannels table = tableChannels(file.path, parseOrbitalPosition(options.position), choice);
        if (table.problem)
            return failedWith(*table.problem);
        if (table.needsPosition) {
            // BadInput rather than failedWith: the user can mend it with an option, as the message
            // says.
            return {BadInput, table.table + " carries no position in its name: give it with --position, such as "
                                            "--position 13.0E"};
        }
        summary += channelSummary(table.table, table.channels) + "\n";
        // Channels from different tables are appended as they are, with no check for repeats.
        channels.insert(channels.end(), table.channels.channels.begin(), table.channels.channels.end());
    }
    // The channel limit applies to all tables together, not to each.
    return written(options.out, channels, summary);
}

// A plan one tool refuses is not handed to the other: the meter's judgement
// of the plan, as the meter tool and `toolbox meter check` make it, and the
// other tool's number of channels.
std::optional<CommandOutcome> refusal(const std::vector<PlanChannel>& channels, const std::filesystem::path& out)
{
    // The meter's judgement runs whatever the destination is, so a plan bound for a workbook must
    // still pass the meter's rules.
    const meter::PlanJudgement judgement = meter::judgePlan(meter::planGridOf(channels));
    if (!judgement.refusals.empty())
        return faultsFound(meterFindingLines(judgement.refusals));
    const int limit = channelSlots(out);
    // Unlike written(), this message carries no band hint.
    if (channels.size() > static_cast<std::size_t>(limit)) {
        return CommandOutcome{BadInput, "The plan has " + std::to_string(channels.size()) + " channels; the " +
                                            (isMeterPlan(out) ? "meter" : "finder") + " holds " +
                                            std::to_string(limit)};
    }
    return std::nullopt;
}

void setTonesFromLo(const std::string& lnb, std::vector<PlanChannel>& channels)
{
    // No band is given here, so only the LNB choice matters: "auto" picks a type per channel from
    // its frequency, a named type serves every channel.
    const ChannelChoice choice = channelChoice(lnb);
    for (PlanChannel& channel : channels)
        channel.tone = toneForLo(choice.lnb ? *choice.lnb : automaticLnbType(channel.frequency), channel.lo);
}

// The finder has no 22K; a meter plan made from a workbook takes it from
// each row's LO: on for the high oscillator of the LNB type, off for any
// other, so that a meter plan comes back from its workbook as it was.
struct ConvertOptions {
    std::filesystem::path in;
    std::filesystem::path out;
    // The --lnb text, used only when a workbook becomes a meter plan.
    std::string lnb;
};

CommandOutcome convert(const ConvertOptions& options, const ProgramContext& context)
{
    const std::filesystem::path& in = options.in;
    const std::filesystem::path& out = options.out;
    std::vector<PlanChannel> channels;
    // planConvert admits only .txt to .xlsx and workbook to .txt, so a non-.txt input here is a
    // workbook.
    if (isMeterPlan(in)) {
        const Result<meter::PlanTextRead> read = meter::readPlanTextFile(in);
        if (!read)
            return failedWith(read.problem());
        // A meter plan is judged as read, before its channels are taken; refusal() judges the
        // channels again below.
        const meter::PlanJudgement judgement = meter::judgePlan(read->grid);
        if (!judgement.refusals.empty())
            return faultsFound(meterFindingLines(judgement.refusals));
        channels = meter::planChannelsOf(read->grid);
    } else {
        finder::FinderPlan plan;
        if (const auto imported = finder::importPlanWorkbook({context.workbookReader}, in, plan); !imported)
            return failedWith(imported.problem());
        channels = finder::planChannelsOf(plan);
        // Tones are set only on this path: a meter plan keeps its own 22K.
        setTonesFromLo(options.lnb, channels);
    }
    if (auto refused = refusal(channels, out))
        return std::move(*refused);
    if (const Result<> saved = writePlan(out, channels); !saved)
        return failedWith(saved.problem());
    // Unlike written(), no per-table summary comes before the line.
    return {Done, "Wrote " + out.string() + ": " + std::to_string(channels.size()) +
                      (channels.size() == 1 ? " row" : " rows")};
}

// The channels a device image holds, of either tool.
struct ImageChannels {
    std::vector<PlanChannel> channels;
    // Tells callers whether the channels carry a 22K; a failed read also leaves it true, where it
    // means nothing.
    bool fromMeter = true;
    std::optional<Problem> problem;
};

ImageChannels imageChannels(const std::filesystem::path& path, std::optional<DeviceImageKind> kind)
{
    const DeviceImageFile file = readDeviceImageFile(path, kind);
    if (file.problem)
        return {{}, true, file.problem};
    // The image's kind, as the file reader settles it, decides which tool's decoder reads the
    // bytes.
    if (isMeterKind(file.kind)) {
        meter::MeterImagePlan plan = meter::meterPlanOfImage(file.bytes, file.kind, path);
        // The meter decoder's problem is passed on together with whatever channels it gave.
        return {std::move(plan.channels), true, std::move(plan.problem)};
    }
    const finder::FinderImagePlan plan = finder::finderPlanOfImage(file.bytes, file.kind, path);
    // fromMeter is false: a finder image holds no 22K.
    return {finder::planChannelsOf(plan.plan), false, plan.problem};
}

std::string rowsText(std::size_t rows)
{
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// A device image's plan as a plan of either tool; a finder plan written for
// the meter takes its 22K from the LO, as a converted workbook does.
struct FromImageOptions {
    std::filesystem::path image;
    std::filesystem::path out;
    std::optional<DeviceImageKind> kind;
    std::string lnb;
};

CommandOutcome fromImage(const FromImageOptions& options)
{
    ImageChannels image = imageChannels(options.image, options.kind);
    if (image.problem)
        return failedWith(*image.problem);
    // Only a finder image written as a meter plan needs tones; a meter image keeps its own, and a
    // workbook stores none.
    if (!image.fromMeter && isMeterPlan(options.out))
        setTonesFromLo(options.lnb, image.channels);
    // An image's plan meets the same meter judgement and channel limit as a converted plan.
    if (auto refused = refusal(image.channels, options.out))
        return std::move(*refused);
    if (const Result<> saved = writePlan(options.out, image.channels); !saved)
        return failedWith(saved.problem());
    return {Done, "Wrote " + options.out.string() + ": " + rowsText(image.channels.size()) + " from " +
                      options.image.string()};
}

bool isWorkbook(const std::filesystem::path& path)
{
    // show reads all three workbook kinds, while convert writes only .xlsx.
    return hasExtension(path, ".xls") || hasExtension(path, ".xlsx") || hasExtension(path, ".ods");
}

// Any plan as a table: a text plan as the meter would send it, a workbook as
// the finder imports it, a device image as its records hold it.
struct ShowOptions {
    std::filesystem::path plan;
    std::optional<DeviceImageKind> kind;
    bool csv = false;
};

CommandOutcome show(const ShowOptions& options, const ProgramContext& context)
{
    std::vector<PlanChannel> channels;
    bool hasTone = true;
    // An explicit --kind forces an image read even for a .txt or a workbook; without it the
    // extension decides, and anything neither .txt nor a workbook is read as an image.
    if (!options.kind && isMeterPlan(options.plan)) {
        const Result<meter::PlanTextRead> read = meter::readPlanTextFile(options.plan);
        if (!read)
            return failedWith(read.problem());
        const meter::PlanJudgement judgement = meter::judgePlan(read->grid);
        // A text plan the meter would refuse is not shown: its findings are returned instead.
        if (!judgement.refusals.empty())
            return faultsFound(meterFindingLines(judgement.refusals));
        channels = meter::planChannelsOf(read->grid);
    } else if (!options.kind && isWorkbook(options.plan)) {
        finder::FinderPlan plan;
        if (const auto imported = finder::importPlanWorkbook({context.workbookReader}, options.plan, plan);
            !imported)
            return failedWith(imported.problem());
        channels = finder::planChannelsOf(plan);
        // A workbook holds no 22K, so that column stays empty.
        hasTone = false;
    } else {
        ImageChannels image = imageChannels(options.plan, options.kind);
        if (image.problem)
            return failedWith(*image.problem);
        channels = std::move(image.channels);
        // Only a meter image carries a 22K.
        hasTone = image.fromMeter;
    }
    return {Done, options.csv ? planCsv(channels, hasTone) : planTable(channels, hasTone)};
}

}  // namespace

CommandRun planSatellites(CommandOptions& options)
{
    // The first word, if any, is the filter; further words are ignored and no word gives an empty
    // filter.
    const std::vector<std::string> words = options.words();
    // The options are captured now and the listing runs later, when the command is run.
    return [tables = options.tables(), filter = words.empty() ? std::string() : words.front()](const ProgramContext&) {
        return listSatellites(tables, filter);
    };
}

CommandRun planLnbs(CommandOptions&)
{
    return [](const ProgramContext&) { return listLnbs(); };
}

CommandRun planFromSatellites(CommandOptions& options)
{
    FromSatellitesOptions own;
    // Every word is a table name.
    own.names = options.words();
    own.lnb = options.lnb();
    own.band = options.band();
    own.position = options.position();
    own.tables = options.tables();
    own.out = options.planOut();
    return [own](const ProgramContext&) { return fromSatellites(own); };
}

CommandRun planConvert(CommandOptions& options)
{
    const std::vector<std::string> words = options.words();
    // The first word is the input, the second the output.
    const ConvertOptions own{words[0], words[1], options.lnb()};
    // Only two directions pass: a.txt to b.xlsx, or any non-.txt input such as a.xls to b.txt;
    // a.txt to b.ods is refused.
    const bool meterToFinder = isMeterPlan(own.in) && hasExtension(own.out, ".xlsx");
    const bool finderToMeter = !isMeterPlan(own.in) && isMeterPlan(own.out);
    if (!meterToFinder && !finderToMeter)
        options.refuse("convert a meter plan (.txt) into a workbook (.xlsx), or a workbook into a meter plan (.txt)");
    return [own](const ProgramContext& context) { return convert(own, context); };
}

CommandRun planFromImage(CommandOptions& options)
{
    FromImageOptions own;
    // The device image to read.
    own.image = options.file();
    own.lnb = options.lnb();
    own.out = options.planOut();
    own.kind = options.kind();
    return [own](const ProgramContext&) { return fromImage(own); };
}

CommandRun planShow(CommandOptions& options)
{
    // The file may be a text plan, a workbook or an image; show decides from --kind and the
    // extension.
    const ShowOptions own{options.file(), options.kind(), options.csv()};
    return [own](const ProgramContext& context) { return show(own, context); };
}

}  // namespace toolbox
