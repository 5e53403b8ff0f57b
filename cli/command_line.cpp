// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <limits>

#include "cli/command_options.h"
#include "cli/exit_status.h"
#include "cli/finder_commands.h"
#include "cli/meter_commands.h"
#include "cli/plan_commands.h"
#include "cli/ports_command.h"

namespace toolbox {

namespace {

// One command: its words, its help, the options it takes and its handler,
// which reads them into options of its own and gives the command to run.
struct Subcommand {
    // One of "meter", "finder" or "plan"; findSubcommand matches it and name against the first two
    // positional words, and commandList filters on it.
    const char* tool;
    const char* name;
    const char* argument;  // the file it works on ("NAME..." for several, "[TEXT]" optional), or nullptr
    const char* summary;   // one line in the overview
    const char* description;
    // Bits of OptionSet; addCommandOptions adds one option per set bit, so the help and the parser
    // of a command offer the same options.
    unsigned takes;  // OptionSet
    // Called by parseSubcommand after the argument count is checked; the option getters it calls
    // record refusals in the CommandOptions, and any recorded problem replaces the returned run
    // with a usage error.
    CommandRun (*prepare)(CommandOptions& options);
};

// Used as the positional argument's help in subcommandHelp, by way of ArgumentHelps.
constexpr const char* PlanHelp = "The text plan file, as the plan editor saves it.";
constexpr const char* WorkbookHelp = "The plan workbook; its sheet \"Sheet1\" holds the plan.";

// What each word of a command's arguments stands for, in its help.
struct ArgumentHelp {
    // Matched by text against Subcommand::argument, so each argument string in Subcommands needs
    // an entry spelt the same way.
    const char* word;
    // Used in "name <noun> (<word>)" when too few arguments are given; "[TEXT]" has an empty noun
    // because an optional argument can never be missing.
    const char* noun;  // what a missing argument is called
    const char* help;
};
// Looked up by argumentHelp for both the --help text and the message for missing arguments.
const ArgumentHelp ArgumentHelps[] = {
    {"PLAN.txt", "the plan file", PlanHelp},
    {"WORKBOOK", "the workbook", WorkbookHelp},
    {"[TEXT]", "", "Only the tables whose name holds TEXT (any case)."},
    {"NAME...", "the satellites",
     "A table's name as 'toolbox plan satellites' lists it (Hotbird-13.0E), or the path of a DVB v5 channel file "
     "(as dvbv5-scan writes it)."},
    {"IN OUT", "the plan to read and the plan to write",
     "A meter text plan (.txt) and the finder workbook to write (.xlsx), or a finder workbook (.xls, .xlsx, .ods) "
     "and the meter text plan to write (.txt)."},
    {"IMAGE", "the device image",
     "The meter's factory file (Tv3ovl.dll), a meter image as a download sent it (testtxt.bin) or as \"Save bin\" "
     "saved it (temp.dat), the finder's device image (qkovl.dat) or its record file (Plan.bin)."},
    {"FILE", "the plan",
     "A meter text plan (.txt), a finder workbook (.xls, .xlsx, .ods) or a device image (.dll, .bin, .dat, or any "
     "file with --kind)."},
};

// Linear search by string comparison; when no word matches, it returns the first entry, the plan
// file, rather than failing.
const ArgumentHelp& argumentHelp(const char* argument)
{
    for (const ArgumentHelp& help : ArgumentHelps)
        if (QString(help.word) == argument)
            return help;
    return ArgumentHelps[0];
}

// Bounds on how many positional files a command accepts, read by parseSubcommand.
struct ArgumentCount {
    qsizetype least = 0;
    qsizetype most = 0;
};

// Derives the bounds from how the argument is written: nullptr gives {0,0}, "[TEXT]" {0,1},
// "NAME..." {1, max}, "PLAN.txt" {1,1}, "IN OUT" {2,2}.
ArgumentCount argumentCount(const char* argument)
{
    if (!argument)
        return {0, 0};
    const QString words(argument);
    // The bracket test comes first, so an optional argument is never counted by its blanks.
    if (words.startsWith('['))
        return {0, 1};
    if (words.endsWith("..."))
        return {1, std::numeric_limits<qsizetype>::max()};
    // One file per blank-separated word: "IN OUT" has one blank, so exactly 2 files.
    const qsizetype count = words.count(' ') + 1;
    return {count, count};
}

// The order of this table is the order commandList prints commands in, and findSubcommand returns
// the first row whose tool and name match.
const Subcommand Subcommands[] = {
    {"meter", "restore", nullptr, "send the factory image to the meter",
     "Puts the meter back into its factory state: sends the factory image file's image (453 blocks), as "
     "\"Restore\" does.",
     PortOptions | FactoryOption, meterRestore},
    {"meter", "download", "PLAN.txt", "send the plan to the meter",
     "Builds the plan image from PLAN.txt and the factory image file, with the checks of \"Start\", and sends it "
     "to the meter (479 blocks). Afterwards the bytes sent are written to testtxt.bin. Values that look wrong "
     "(a number cell holding more than its number, W/E other than E or W, H/V other than H or V, a frequency of "
     "0 or an intermediate frequency outside 950..2150 MHz) are listed and nothing is sent, unless --force is "
     "given.",
     PortOptions | FactoryOption | OutDirOption | ForceOption, meterDownload},
    {"meter", "check", "PLAN.txt", "list every fault a download would refuse",
     "Lists every row and column of PLAN.txt that a download would refuse, one per line, then the values that "
     "look wrong, which a download sends only with --force. Sends and writes nothing; the exit status is 3 only "
     "for faults.",
     NoOptions, meterCheck},
    {"meter", "export-c", "PLAN.txt", "write the channels as C source to PagePlan.C",
     "Builds the plan image from PLAN.txt and the factory image file and writes its channels as C source to "
     "PagePlan.C, as \"Save as\" does.",
     FactoryOption | OutDirOption, meterExportC},
    {"meter", "save-bin", "PLAN.txt", "write the plan image to temp.dat",
     "Builds the plan image from PLAN.txt and the factory image file and writes its first 60000 bytes to "
     "temp.dat, as \"Save bin\" does after a build (in place: a longer file keeps its tail).",
     FactoryOption | OutDirOption, meterSaveBin},
    {"finder", "download", "WORKBOOK", "send the plan to the finder",
     "Imports the plan from WORKBOOK, writes it to Plan.bin beside the device image file, patches it into the "
     "device image file and sends that to the finder (453 blocks), as \"Download\" does. Entries whose "
     "intermediate frequency (frequency - LO) lies outside 950..2150 MHz are listed and nothing is written or "
     "sent, unless --force is given.",
     PortOptions | DeviceImageOption | ForceOption, finderDownload},
    {"finder", "check", "WORKBOOK", "list every fault a download would refuse",
     "Lists every cell of WORKBOOK that a download would refuse, one per line, then the entries whose "
     "intermediate frequency looks wrong, which a download sends only with --force. Sends and writes nothing; the "
     "exit status is 3 only for faults.",
     NoOptions, finderCheck},
    {"finder", "export-text", "WORKBOOK", "write the plan as the text listing Plan.txt",
     "Imports the plan from WORKBOOK and writes it as the text listing Plan.txt, as \"Save as Text\" does.",
     OutDirOption, finderExportText},
    {"finder", "export-c", "WORKBOOK", "write the plan as C source to Plan.C",
     "Imports the plan from WORKBOOK and writes it as C source to Plan.C, as \"Save as C\" does.", OutDirOption,
     finderExportC},
    {"finder", "save-bin", "WORKBOOK", "write the plan as records to Plan.bin",
     "Imports the plan from WORKBOOK and writes it as records to Plan.bin, as \"Save as bin\" does. Plan.bin "
     "holds only the plan's records afterwards: a longer file is cut to them.",
     OutDirOption, finderSaveBin},
    {"plan", "satellites", "[TEXT]", "list the transponder tables",
     "Lists the satellites' transponder tables (Debian's package dtv-scan-tables): name, position and number of "
     "transponders, one table a line; with TEXT only those whose name holds it.",
     TablesOption, planSatellites},
    {"plan", "lnbs", nullptr, "list the LNB types",
     "Lists the LNB types a plan can be made for: alias, oscillators (MHz), switch frequency, frequency ranges "
     "and description.",
     NoOptions, planLnbs},
    {"plan", "from-satellites", "NAME...", "make a plan from transponder tables",
     "Makes a plan of every transponder of the named satellites: position from the table's name, name, "
     "frequency, polarisation, symbol rate, and LO and 22K from the LNB type. --out FILE ending in .txt is "
     "written as the meter's text plan, one ending in .xlsx as the finder's plan workbook. Transponders outside "
     "the LNB's ranges are left out; the summary says how many, for each satellite. A meter plan holds 229 "
     "channels, a finder plan 226.",
     LnbOption | BandOption | PositionOption | TablesOption | PlanOutOption, planFromSatellites},
    {"plan", "convert", "IN OUT", "turn a meter plan into a finder workbook and back",
     "Writes the channels of a meter text plan as a finder workbook (.xlsx; the 22K column is dropped), or those "
     "of a finder workbook as a meter text plan. A workbook has no 22K: each row's 22K is made from its LO, ON "
     "for the high-band oscillator of the LNB type (--lnb; auto: EXTENDED, 10600 MHz, for a Ku-band row) and OFF "
     "for any other, so a meter plan comes back from its workbook as it was. A plan the meter or the finder "
     "would refuse is not converted: nothing is written and the exit status is 3.",
     LnbOption, planConvert},
    {"plan", "from-image", "IMAGE", "read the plan a device image holds",
     "Reads the plan a device image holds and writes it as --out FILE: FILE.txt as the meter's text plan, as the "
     "plan editor's \"Save\" writes it, FILE.xlsx as the finder's plan workbook. The kind of image is told by its "
     "size, or named by --kind. A meter image holds as many channels as its count field says (at most 229), a "
     "finder image the records up to the first empty one (at most 226). Every record is checked before it becomes "
     "a row; an image with a slot that holds no channel record is refused with the slot and the byte at fault, "
     "nothing is written and the exit status is 3. A finder plan written as a meter plan takes its 22K from the LO "
     "as 'toolbox plan convert' does (--lnb); a plan the other tool would refuse is not written.",
     PlanOutOption | KindOption | LnbOption, planFromImage},
    {"plan", "show", "FILE", "print a plan as a table",
     "Prints the channels of a meter text plan, a finder workbook or a device image as an aligned table, one "
     "channel a line, then their count; with --csv as comma-separated values under a title line. Positions print "
     "in degrees, the 22K as OFF or ON (a finder plan has none). A plan the tool would refuse is not printed: its "
     "faults are, and the exit status is 3.",
     KindOption | CsvOption, planShow},
};

// Help paragraphs broken into lines of at most 79 characters at blanks.
QString wrapped(const QString& paragraph)
{
    // No word is broken: a word longer than 79 characters sits alone on a line that is longer than
    // the width.
    constexpr int Width = 79;
    QString text;
    qsizetype lineLength = 0;
    // SkipEmptyParts drops the empty pieces between repeated blanks, so double spaces in a
    // description collapse to one.
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
        // The blank counts toward the limit: a line of 75 characters plus a 4-character word gives
        // 75 + 1 + 4 = 80 > 79, so the word starts a new line.
        if (lineLength > 0 && lineLength + 1 + word.size() > Width) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
    }
    return text;
}

// The usage line QCommandLineParser writes names the program as it was
// started; the help names it as the user types it.
QString withUsageLine(const QString& help, const QString& usage)
{
    // Works on a copy; the rest of the parser's help (description, options, arguments) is kept
    // unchanged.
    QString text = help;
    // Replaces everything before the first newline, the parser's own usage line, while keeping the
    // newline itself.
    text.replace(0, text.indexOf('\n'), "Usage: " + usage);
    return text;
}

// An empty tool lists the commands of every tool, as the top-level overview needs.
QString commandList(const QString& tool)
{
    QString text;
    for (const Subcommand& sub : Subcommands) {
        if (!tool.isEmpty() && tool != sub.tool)
            continue;
        // A command without an argument leaves a trailing blank in the call, which the padding
        // absorbs.
        const QString call = QString("%1 %2 %3").arg(sub.tool, sub.name, sub.argument ? sub.argument : "");
        // leftJustified pads the call to 30 columns without cutting it, so the summaries line up
        // in one column.
        text += QString("  %1%2\n").arg(call.leftJustified(30), sub.summary);
    }
    return text;
}

// Appended only to the overview without a tool, since "ports" is not a row of Subcommands.
constexpr const char* PortsSummary = "  ports                         list what COM1 to COM8 stand for here\n";

// `toolbox --help` (tool empty) or `toolbox meter --help`.
QString overviewHelp(const QString& tool)
{
    // This parser only builds help text; it never parses anything.
    QCommandLineParser parser;
    // Only the introduction is wrapped; the command list and the closing line keep their own line
    // breaks.
    parser.setApplicationDescription(
        wrapped("Does from the command line what the Tv3ToolBox and Kp7ToolBox windows do: sends channel plans to "
                "Tv3 satellite meters and Kp7 satellite finders over a serial port, checks and converts the plans, "
                "reads back the plans that device images hold, "
                "and makes plans from the satellites' transponder tables.") +
        "\n\nCommands:\n" +
        commandList(tool) + (tool.isEmpty() ? PortsSummary : "") + "\nEach command has its own --help.");
    // Only help and version are listed, because those are the only options that apply at this
    // level.
    addOverviewOptions(parser);
    // Without a tool, a second usage line covers "toolbox ports", which takes no command and no
    // file.
    const QString usage = tool.isEmpty()
                              ? "toolbox meter|finder|plan COMMAND [options] [FILE]\n  or:  toolbox ports"
                              : "toolbox " + tool + " COMMAND [options] [FILE]";
    // ExitStatusHelp follows every help text, below the parser's output.
    return withUsageLine(parser.helpText(), usage) + "\n" + ExitStatusHelp;
}

QString callOf(const Subcommand& sub)
{
    return QString("toolbox %1 %2").arg(sub.tool, sub.name);
}

// Uses the same addCommandOptions call as parseSubcommand, so the options listed are exactly the
// ones the command accepts.
QString subcommandHelp(const Subcommand& sub)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(wrapped(sub.description));
    addCommandOptions(parser, sub.takes);
    // Commands without an argument show no positional section.
    if (sub.argument)
        parser.addPositionalArgument(sub.argument, argumentHelp(sub.argument).help);
    const QString usage = callOf(sub) + " [options]" + (sub.argument ? QString(" ") + sub.argument : "");
    return withUsageLine(parser.helpText(), usage) + "\n" + ExitStatusHelp;
}

// Carries no run and quiet set to false; the text ends with a pointer to the help of the level
// that went wrong, such as "Try 'toolbox meter download --help'."
ParsedCommandLine usageError(const QString& problem, const QString& helpCall)
{
    return {{}, false, (problem + "\nTry '" + helpCall + " --help'.\n").toStdString(), UsageError};
}

// Status Done with no run: the caller prints the text and exits.
ParsedCommandLine shown(const QString& text)
{
    return {{}, false, text.toStdString(), Done};
}

// Returns a pointer into the static table, valid for the whole program, or nullptr when the tool
// has no such command.
const Subcommand* findSubcommand(const QString& tool, const QString& name)
{
    for (const Subcommand& sub : Subcommands)
        if (tool == sub.tool && name == sub.name)
            return &sub;
    return nullptr;
}

// Parses the whole argument list again, with only this command's options, so an option the command
// does not take fails here and points to the command's own help.
ParsedCommandLine parseSubcommand(const QStringList& arguments, const Subcommand& sub)
{
    QCommandLineParser parser;
    addCommandOptions(parser, sub.takes);
    const QString call = callOf(sub);
    // QCommandLineParser::parse treats the first argument as the program name, so the positional
    // arguments start with the tool.
    if (!parser.parse(arguments))
        return usageError(call + ": " + parser.errorText(), call);
    if (helpAsked(parser))
        return shown(subcommandHelp(sub));

    // Drops the tool and the command words; what remains are the files.
    const QStringList files = parser.positionalArguments().mid(2);
    const ArgumentCount count = argumentCount(sub.argument);
    // For example, "toolbox meter download" with no file gives least 1 against 0 files: "toolbox
    // meter download: name the plan file (PLAN.txt)".
    if (files.size() < count.least)
        return usageError(call + ": name " + argumentHelp(sub.argument).noun + " (" + sub.argument + ")", call);
    // Only the last extra word is named: "plan convert a.txt b.xlsx c d" reports 'd'.
    if (files.size() > count.most)
        return usageError(call + ": unexpected argument '" + files.last() + "'", call);

    CommandOptions options(parser, files);
    // prepare runs before the problem check because the getters it calls do the validation; only
    // the first refusal is kept.
    CommandRun run = sub.prepare(options);
    if (options.problem())
        return usageError(call + ": " + *options.problem(), call);
    // quiet is passed along so the caller can hold back its own output while the command runs.
    return {std::move(run), options.quiet(), {}, Done};
}

// `toolbox ports`: no file, no option.
ParsedCommandLine parsePorts(const QStringList& words, bool help)
{
    // Help wins over extra words: "toolbox ports x --help" shows the help.
    if (help) {
        return shown("Usage: toolbox ports\n\n" +
                     wrapped("Lists what the port names COM1 to COM8 stand for on this machine, one a line: the "
                             "device and the adapter's description. COMn is the device in the environment "
                             "variable TOOLBOX_COMn, else the n-th serial port of the machine (USB adapters "
                             "first, then serial ports with a UART), else /dev/ttyS<n-1>.") +
                     "\n");
    }
    // words[0] is "ports" itself; any word after it is refused.
    if (words.size() > 1)
        return usageError("toolbox ports: unexpected argument '" + words[1] + "'", "toolbox ports");
    // listPorts runs with no options of its own.
    return {listPorts, false, {}, Done};
}

}  // namespace

// Order of checks: parse errors, then --version, then the tool, then the command; each step can
// end with help or a usage error before the command's own parser is reached.
ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    // Every option is known here, so that their values are not taken for the
    // tool or the command; the command's own parser then refuses the options
    // it does not take.
    QCommandLineParser parser;
    // addEveryOption registers one "--out" taking a value, which stands for both outDir and
    // planOut since they share that name.
    addEveryOption(parser);
    if (!parser.parse(arguments)) {
        // An option no command takes, after a command: that command's own
        // parser refuses it and points to that command's help.
        const QStringList words = parser.positionalArguments();
        // The first two positional words decide whether a command is being named; if not, the
        // error stays at the top level.
        if (words.size() >= 2)
            if (const Subcommand* sub = findSubcommand(words[0], words[1]))
                return parseSubcommand(arguments, *sub);
        return usageError("toolbox: " + parser.errorText(), "toolbox");
    }
    // --version is answered before the words are looked at, so "toolbox meter --version" prints
    // the version.
    if (versionAsked(parser))
        return shown("toolbox " + QCoreApplication::applicationVersion() + "\n");

    const QStringList words = parser.positionalArguments();
    const bool help = helpAsked(parser);
    // No words: with --help the full overview, otherwise a request to name a tool.
    if (words.isEmpty())
        return help ? shown(overviewHelp({}))
                    : usageError("toolbox: name a tool: meter, finder, plan or ports", "toolbox");
    const QString tool = words[0];
    // Checked before the meter/finder/plan test because ports has no commands of its own.
    if (tool == "ports")
        return parsePorts(words, help);
    if (tool != "meter" && tool != "finder" && tool != "plan")
        return usageError("toolbox: unknown tool '" + tool + "': meter, finder, plan or ports", "toolbox");
    // A bare tool with --help shows that tool's overview; without it, the error lists the tool's
    // commands.
    if (words.size() < 2) {
        return help ? shown(overviewHelp(tool))
                    : usageError("toolbox " + tool + ": name a command:\n" + commandList(tool).chopped(1),
                                 "toolbox " + tool);
    }
    // With a known command, --help is left to parseSubcommand, which shows that command's help and
    // not the tool's.
    const Subcommand* sub = findSubcommand(tool, words[1]);
    if (!sub) {
        return usageError("toolbox " + tool + ": unknown command '" + words[1] + "'; the commands are:\n" +
                              commandList(tool).chopped(1),
                          "toolbox " + tool);
    }
    // The full argument list is passed on, program name included, because the command's parser
    // parses it again from the start.
    return parseSubcommand(arguments, *sub);
}

}  // namespace toolbox
