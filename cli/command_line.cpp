// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <limits>

#include "cli/exit_status.h"
#include "finder/finder_download.h"
#include "meter/factory_image_file.h"
#include "plan/satellites/lnb_types.h"
#include "plan/satellites/transponder_table.h"

namespace toolbox {

using namespace meter;
using namespace finder;

namespace {

// The options a command takes besides --quiet and --help.
enum Takes : unsigned {
    None = 0,
    Port = 1,
    Factory = 2,
    DeviceImage = 4,
    Out = 8,
    Trace = 16,
    Force = 32,
    Lnb = 64,
    Band = 128,
    Position = 256,
    Tables = 512,
    OutFile = 1024,
    Kind = 2048,
    Csv = 4096,
};

struct Subcommand {
    const char* tool;
    const char* name;
    const char* argument;  // the file it works on ("NAME..." for several, "[TEXT]" optional), or nullptr
    const char* summary;   // one line in the overview
    const char* description;
    unsigned takes;
};

constexpr const char* PlanHelp = "The text plan file, as the plan editor saves it.";
constexpr const char* WorkbookHelp = "The plan workbook; its sheet \"Sheet1\" holds the plan.";

// What each word of a command's arguments stands for, in its help.
struct ArgumentHelp {
    const char* word;
    const char* noun;  // what a missing argument is called
    const char* help;
};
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

const ArgumentHelp& argumentHelp(const char* argument)
{
    for (const ArgumentHelp& help : ArgumentHelps)
        if (QString(help.word) == argument)
            return help;
    return ArgumentHelps[0];
}

struct ArgumentCount {
    qsizetype least = 0;
    qsizetype most = 0;
};

ArgumentCount argumentCount(const char* argument)
{
    if (!argument)
        return {0, 0};
    const QString words(argument);
    if (words.startsWith('['))
        return {0, 1};
    if (words.endsWith("..."))
        return {1, std::numeric_limits<qsizetype>::max()};
    const qsizetype count = words.count(' ') + 1;
    return {count, count};
}

const Subcommand Subcommands[] = {
    {"meter", "restore", nullptr, "send the factory image to the meter",
     "Puts the meter back into its factory state: sends the factory image file's image (453 blocks), as "
     "\"Restore\" does.",
     Port | Factory | Trace},
    {"meter", "download", "PLAN.txt", "send the plan to the meter",
     "Builds the plan image from PLAN.txt and the factory image file, with the checks of \"Start\", and sends it "
     "to the meter (479 blocks). Afterwards the bytes sent are written to testtxt.bin. Values that look wrong "
     "(a number cell holding more than its number, W/E other than E or W, H/V other than H or V, a frequency of "
     "0 or an intermediate frequency outside 950..2150 MHz) are listed and nothing is sent, unless --force is "
     "given.",
     Port | Factory | Out | Trace | Force},
    {"meter", "check", "PLAN.txt", "list every fault a download would refuse",
     "Lists every row and column of PLAN.txt that a download would refuse, one per line, then the values that "
     "look wrong, which a download sends only with --force. Sends and writes nothing; the exit status is 3 only "
     "for faults.",
     None},
    {"meter", "export-c", "PLAN.txt", "write the channels as C source to PagePlan.C",
     "Builds the plan image from PLAN.txt and the factory image file and writes its channels as C source to "
     "PagePlan.C, as \"Save as\" does.",
     Factory | Out},
    {"meter", "save-bin", "PLAN.txt", "write the plan image to temp.dat",
     "Builds the plan image from PLAN.txt and the factory image file and writes its first 60000 bytes to "
     "temp.dat, as \"Save bin\" does after a build (in place: a longer file keeps its tail).",
     Factory | Out},
    {"finder", "download", "WORKBOOK", "send the plan to the finder",
     "Imports the plan from WORKBOOK, writes it to Plan.bin beside the device image file, patches it into the "
     "device image file and sends that to the finder (453 blocks), as \"Download\" does. Entries whose "
     "intermediate frequency (frequency - LO) lies outside 950..2150 MHz are listed and nothing is written or "
     "sent, unless --force is given.",
     Port | DeviceImage | Trace | Force},
    {"finder", "check", "WORKBOOK", "list every fault a download would refuse",
     "Lists every cell of WORKBOOK that a download would refuse, one per line, then the entries whose "
     "intermediate frequency looks wrong, which a download sends only with --force. Sends and writes nothing; the "
     "exit status is 3 only for faults.",
     None},
    {"finder", "export-text", "WORKBOOK", "write the plan as the text listing Plan.txt",
     "Imports the plan from WORKBOOK and writes it as the text listing Plan.txt, as \"Save as Text\" does.", Out},
    {"finder", "export-c", "WORKBOOK", "write the plan as C source to Plan.C",
     "Imports the plan from WORKBOOK and writes it as C source to Plan.C, as \"Save as C\" does.", Out},
    {"finder", "save-bin", "WORKBOOK", "write the plan as records to Plan.bin",
     "Imports the plan from WORKBOOK and writes it as records to Plan.bin, as \"Save as bin\" does. Plan.bin "
     "holds only the plan's records afterwards: a longer file is cut to them.",
     Out},
    {"plan", "satellites", "[TEXT]", "list the transponder tables",
     "Lists the satellites' transponder tables (Debian's package dtv-scan-tables): name, position and number of "
     "transponders, one table a line; with TEXT only those whose name holds it.",
     Tables},
    {"plan", "lnbs", nullptr, "list the LNB types",
     "Lists the LNB types a plan can be made for: alias, oscillators (MHz), switch frequency, frequency ranges "
     "and description.",
     None},
    {"plan", "from-satellites", "NAME...", "make a plan from transponder tables",
     "Makes a plan of every transponder of the named satellites: position from the table's name, name, "
     "frequency, polarisation, symbol rate, and LO and 22K from the LNB type. --out FILE ending in .txt is "
     "written as the meter's text plan, one ending in .xlsx as the finder's plan workbook. Transponders outside "
     "the LNB's ranges are left out; the summary says how many, for each satellite. A meter plan holds 229 "
     "channels, a finder plan 226.",
     Lnb | Band | Position | Tables | OutFile},
    {"plan", "convert", "IN OUT", "turn a meter plan into a finder workbook and back",
     "Writes the channels of a meter text plan as a finder workbook (.xlsx; the 22K column is dropped), or those "
     "of a finder workbook as a meter text plan. A workbook has no 22K: each row's 22K is made from its LO, ON "
     "for the high-band oscillator of the LNB type (--lnb; auto: EXTENDED, 10600 MHz, for a Ku-band row) and OFF "
     "for any other, so a meter plan comes back from its workbook as it was. A plan the meter or the finder "
     "would refuse is not converted: nothing is written and the exit status is 3.",
     Lnb},
    {"plan", "from-image", "IMAGE", "read the plan a device image holds",
     "Reads the plan a device image holds and writes it as --out FILE: FILE.txt as the meter's text plan, as the "
     "plan editor's \"Save\" writes it, FILE.xlsx as the finder's plan workbook. The kind of image is told by its "
     "size, or named by --kind. A meter image holds as many channels as its count field says (at most 229), a "
     "finder image the records up to the first empty one (at most 226). Every record is checked before it becomes "
     "a row; an image with a slot that holds no channel record is refused with the slot and the byte at fault, "
     "nothing is written and the exit status is 3. A finder plan written as a meter plan takes its 22K from the LO "
     "as 'toolbox plan convert' does (--lnb); a plan the other tool would refuse is not written.",
     OutFile | Kind | Lnb},
    {"plan", "show", "FILE", "print a plan as a table",
     "Prints the channels of a meter text plan, a finder workbook or a device image as an aligned table, one "
     "channel a line, then their count; with --csv as comma-separated values under a title line. Positions print "
     "in degrees, the 22K as OFF or ON (a finder plan has none). A plan the tool would refuse is not printed: its "
     "faults are, and the exit status is 3.",
     Kind | Csv},
};

const QCommandLineOption PortOption(
    "port", "The serial port: COM1 to COM8 as the windows name them, or a device such as /dev/ttyUSB0. COMn is "
            "the device in the environment variable TOOLBOX_COMn, else the n-th serial port of the machine (USB "
            "adapters first), else /dev/ttyS<n-1>; 'toolbox ports' lists them. Default: COM1.",
    "PORT", "COM1");
const QCommandLineOption FactoryOption(
    "factory",
    QString("The factory image file. Default: %1 beside the program, else in the user's data folder "
            "(~/.local/share/Tv3ToolBox).")
        .arg(FactoryImageFile::FileName),
    "FILE");
const QCommandLineOption DeviceImageOption(
    "device-image",
    QString("The device image file, patched in place with the plan; Plan.bin is written beside it. Default: %1 "
            "beside the program, else in the user's data folder (~/.local/share/Kp7ToolBox).")
        .arg(DeviceImageFileName),
    "FILE");
const QCommandLineOption OutOption("out", "Where the written files go. Default: the working directory.", "DIR");
const QCommandLineOption ForceOption("force", "Send the plan even when values look wrong.");
const QCommandLineOption PlanOutOption("out", "The plan to write: FILE.txt for the meter, FILE.xlsx for the finder.",
                                       "FILE");
const QCommandLineOption LnbOption(
    "lnb", "The LNB type ('toolbox plan lnbs' lists them). Default: auto, EXTENDED for a Ku-band transponder and "
           "C-BAND for a C-band one.",
    "TYPE", "auto");
const QCommandLineOption BandOption("band", "Only the low band (22K off) or only the high band (22K on).",
                                    "low|high");
const QCommandLineOption PositionOption(
    "position", "The position of satellites whose table's name carries none (a scan of your own), such as 13.0E.",
    "POS");
const QCommandLineOption TablesOption(
    "tables",
    QString("The folder of the transponder tables. Default: %1.").arg(satellites::SystemTablesFolder.c_str()),
    "DIR");
const QCommandLineOption KindOption(
    "kind",
    "The kind of device image: meter-factory (Tv3ovl.dll), meter-image (testtxt.bin, temp.dat), finder-image "
    "(qkovl.dat) or finder-records (Plan.bin). Default: told by the file's size.",
    "KIND");
const QCommandLineOption CsvOption("csv", "Print comma-separated values: a title line, then one channel a line.");
const QCommandLineOption QuietOption("quiet", "Print nothing but failures.");
const QCommandLineOption TraceOption("trace", "Log every byte on the port to FILE, as TOOLBOX_TRACE does.", "FILE");
const QCommandLineOption HelpOption(QStringList{"h", "help"}, "Show this help.");
const QCommandLineOption VersionOption("version", "Show the version.");

std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

// Help paragraphs broken into lines of at most 79 characters at blanks.
QString wrapped(const QString& paragraph)
{
    constexpr int Width = 79;
    QString text;
    qsizetype lineLength = 0;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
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
    QString text = help;
    text.replace(0, text.indexOf('\n'), "Usage: " + usage);
    return text;
}

QString commandList(const QString& tool)
{
    QString text;
    for (const Subcommand& sub : Subcommands) {
        if (!tool.isEmpty() && tool != sub.tool)
            continue;
        const QString call = QString("%1 %2 %3").arg(sub.tool, sub.name, sub.argument ? sub.argument : "");
        text += QString("  %1%2\n").arg(call.leftJustified(30), sub.summary);
    }
    return text;
}

constexpr const char* PortsSummary = "  ports                         list what COM1 to COM8 stand for here\n";

// `toolbox --help` (tool empty) or `toolbox meter --help`.
QString overviewHelp(const QString& tool)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        wrapped("Does from the command line what the Tv3ToolBox and Kp7ToolBox windows do: sends channel plans to "
                "Tv3 satellite meters and Kp7 satellite finders over a serial port, checks and converts the plans, "
                "reads back the plans that device images hold, "
                "and makes plans from the satellites' transponder tables.") +
        "\n\nCommands:\n" +
        commandList(tool) + (tool.isEmpty() ? PortsSummary : "") + "\nEach command has its own --help.");
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    const QString usage = tool.isEmpty()
                              ? "toolbox meter|finder|plan COMMAND [options] [FILE]\n  or:  toolbox ports"
                              : "toolbox " + tool + " COMMAND [options] [FILE]";
    return withUsageLine(parser.helpText(), usage) + "\n" + ExitStatusHelp;
}

void addOptions(QCommandLineParser& parser, const Subcommand& sub)
{
    if (sub.takes & Port)
        parser.addOption(PortOption);
    if (sub.takes & Factory)
        parser.addOption(FactoryOption);
    if (sub.takes & DeviceImage)
        parser.addOption(DeviceImageOption);
    if (sub.takes & Out)
        parser.addOption(OutOption);
    if (sub.takes & Force)
        parser.addOption(ForceOption);
    if (sub.takes & OutFile)
        parser.addOption(PlanOutOption);
    if (sub.takes & Lnb)
        parser.addOption(LnbOption);
    if (sub.takes & Band)
        parser.addOption(BandOption);
    if (sub.takes & Position)
        parser.addOption(PositionOption);
    if (sub.takes & Tables)
        parser.addOption(TablesOption);
    if (sub.takes & Kind)
        parser.addOption(KindOption);
    if (sub.takes & Csv)
        parser.addOption(CsvOption);
    parser.addOption(QuietOption);
    if (sub.takes & Trace)
        parser.addOption(TraceOption);
    parser.addOption(HelpOption);
}

QString callOf(const Subcommand& sub)
{
    return QString("toolbox %1 %2").arg(sub.tool, sub.name);
}

QString subcommandHelp(const Subcommand& sub)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(wrapped(sub.description));
    addOptions(parser, sub);
    if (sub.argument)
        parser.addPositionalArgument(sub.argument, argumentHelp(sub.argument).help);
    const QString usage = callOf(sub) + " [options]" + (sub.argument ? QString(" ") + sub.argument : "");
    return withUsageLine(parser.helpText(), usage) + "\n" + ExitStatusHelp;
}

ParsedCommandLine usageError(const QString& problem, const QString& helpCall)
{
    return {std::nullopt, (problem + "\nTry '" + helpCall + " --help'.\n").toStdString(), UsageError};
}

ParsedCommandLine shown(const QString& text)
{
    return {std::nullopt, text.toStdString(), Done};
}

const Subcommand* findSubcommand(const QString& tool, const QString& name)
{
    for (const Subcommand& sub : Subcommands)
        if (tool == sub.tool && name == sub.name)
            return &sub;
    return nullptr;
}

std::optional<DeviceImageKind> deviceImageKindNamed(const QString& name)
{
    if (name == "meter-factory")
        return DeviceImageKind::MeterFactory;
    if (name == "meter-image")
        return DeviceImageKind::MeterImage;
    if (name == "finder-image")
        return DeviceImageKind::FinderImage;
    if (name == "finder-records")
        return DeviceImageKind::FinderRecords;
    return std::nullopt;
}

bool endsWith(const std::filesystem::path& path, const char* extension)
{
    return QString::fromStdString(path.extension().string()).compare(extension, Qt::CaseInsensitive) == 0;
}

// The plan commands' options, each refused here when it names nothing.
std::optional<QString> readPlanOptions(const QCommandLineParser& parser, const Subcommand& sub, CommandLine& line)
{
    if (sub.takes & Lnb) {
        line.lnb = parser.value(LnbOption).toStdString();
        if (line.lnb != "auto" && !satellites::findLnbType(line.lnb))
            return "unknown LNB type '" + parser.value(LnbOption) + "'; 'toolbox plan lnbs' lists them";
    }
    if (sub.takes & Band) {
        line.band = parser.value(BandOption).toStdString();
        if (parser.isSet(BandOption) && line.band != "low" && line.band != "high")
            return "--band takes low or high, not '" + parser.value(BandOption) + "'";
    }
    if (sub.takes & Position) {
        line.position = parser.value(PositionOption).toStdString();
        if (parser.isSet(PositionOption) && !satellites::parseOrbitalPosition(line.position))
            return "--position takes degrees and E or W, such as 13.0E, not '" + parser.value(PositionOption) + "'";
    }
    if (sub.takes & Tables)
        line.tables = parser.isSet(TablesOption) ? toPath(parser.value(TablesOption)) : satellites::SystemTablesFolder;
    if (sub.takes & OutFile) {
        line.outFile = toPath(parser.value(PlanOutOption));
        if (!parser.isSet(PlanOutOption))
            return QString("name the plan to write (--out FILE.txt or --out FILE.xlsx)");
        if (!endsWith(line.outFile, ".txt") && !endsWith(line.outFile, ".xlsx"))
            return QString("--out names a meter plan (.txt) or a finder workbook (.xlsx)");
    }
    if (sub.takes & Kind && parser.isSet(KindOption)) {
        line.imageKind = deviceImageKindNamed(parser.value(KindOption));
        if (!line.imageKind)
            return "--kind takes meter-factory, meter-image, finder-image or finder-records, not '" +
                   parser.value(KindOption) + "'";
    }
    line.csv = (sub.takes & Csv) && parser.isSet(CsvOption);
    if (QString(sub.name) == "convert") {
        const std::filesystem::path in = line.arguments[0];
        const std::filesystem::path out = line.arguments[1];
        const bool meterToFinder = endsWith(in, ".txt") && endsWith(out, ".xlsx");
        const bool finderToMeter = !endsWith(in, ".txt") && endsWith(out, ".txt");
        if (!meterToFinder && !finderToMeter)
            return QString("convert a meter plan (.txt) into a workbook (.xlsx), or a workbook into a meter plan (.txt)");
    }
    return std::nullopt;
}

ParsedCommandLine parseSubcommand(const QStringList& arguments, const Subcommand& sub)
{
    QCommandLineParser parser;
    addOptions(parser, sub);
    const QString call = callOf(sub);
    if (!parser.parse(arguments))
        return usageError(call + ": " + parser.errorText(), call);
    if (parser.isSet(HelpOption))
        return shown(subcommandHelp(sub));

    const QStringList files = parser.positionalArguments().mid(2);
    const ArgumentCount count = argumentCount(sub.argument);
    if (files.size() < count.least)
        return usageError(call + ": name " + argumentHelp(sub.argument).noun + " (" + sub.argument + ")", call);
    if (files.size() > count.most)
        return usageError(call + ": unexpected argument '" + files.last() + "'", call);

    CommandLine line;
    line.tool = sub.tool;
    line.command = sub.name;
    if (sub.argument && !files.isEmpty())
        line.input = toPath(files.first());
    for (const QString& file : files)
        line.arguments.push_back(file.toStdString());
    if (sub.takes & Port) {
        line.usesPort = true;
        line.port = parser.value(PortOption).toStdString();
        if (const auto refusal = PortDirectory::refusal(line.port))
            return usageError(call + ": " + QString::fromStdString(*refusal), call);
    }
    if (sub.takes & Factory)
        line.factoryFile = toPath(parser.value(FactoryOption));
    if (sub.takes & DeviceImage)
        line.deviceImage = toPath(parser.value(DeviceImageOption));
    if (sub.takes & Out)
        line.outDir = toPath(parser.isSet(OutOption) ? parser.value(OutOption) : QDir::currentPath());
    line.quiet = parser.isSet(QuietOption);
    line.force = (sub.takes & Force) && parser.isSet(ForceOption);
    if (sub.takes & Trace)
        line.trace = toPath(parser.value(TraceOption));
    if (const auto problem = readPlanOptions(parser, sub, line))
        return usageError(call + ": " + *problem, call);
    return {line, {}, Done};
}

// `toolbox ports`: no file, no option.
ParsedCommandLine parsePorts(const QStringList& words, bool help)
{
    if (help) {
        return shown("Usage: toolbox ports\n\n" +
                     wrapped("Lists what the port names COM1 to COM8 stand for on this machine, one a line: the "
                             "device and the adapter's description. COMn is the device in the environment "
                             "variable TOOLBOX_COMn, else the n-th serial port of the machine (USB adapters "
                             "first, then serial ports with a UART), else /dev/ttyS<n-1>.") +
                     "\n");
    }
    if (words.size() > 1)
        return usageError("toolbox ports: unexpected argument '" + words[1] + "'", "toolbox ports");
    CommandLine line;
    line.tool = "ports";
    return {line, {}, Done};
}

}  // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    // Every option is known here, so that their values are not taken for the
    // tool or the command; the command's own parser then refuses the options
    // it does not take.
    QCommandLineParser parser;
    parser.addOptions({PortOption, FactoryOption, DeviceImageOption, OutOption, ForceOption, QuietOption,
                       TraceOption, LnbOption, BandOption, PositionOption, TablesOption, KindOption, CsvOption,
                       HelpOption, VersionOption});
    if (!parser.parse(arguments)) {
        // An option no command takes, after a command: that command's own
        // parser refuses it and points to that command's help.
        const QStringList words = parser.positionalArguments();
        if (words.size() >= 2)
            if (const Subcommand* sub = findSubcommand(words[0], words[1]))
                return parseSubcommand(arguments, *sub);
        return usageError("toolbox: " + parser.errorText(), "toolbox");
    }
    if (parser.isSet(VersionOption))
        return shown("toolbox " + QCoreApplication::applicationVersion() + "\n");

    const QStringList words = parser.positionalArguments();
    const bool help = parser.isSet(HelpOption);
    if (words.isEmpty())
        return help ? shown(overviewHelp({}))
                    : usageError("toolbox: name a tool: meter, finder, plan or ports", "toolbox");
    const QString tool = words[0];
    if (tool == "ports")
        return parsePorts(words, help);
    if (tool != "meter" && tool != "finder" && tool != "plan")
        return usageError("toolbox: unknown tool '" + tool + "': meter, finder, plan or ports", "toolbox");
    if (words.size() < 2) {
        return help ? shown(overviewHelp(tool))
                    : usageError("toolbox " + tool + ": name a command:\n" + commandList(tool).chopped(1),
                                 "toolbox " + tool);
    }
    const Subcommand* sub = findSubcommand(tool, words[1]);
    if (!sub) {
        return usageError("toolbox " + tool + ": unknown command '" + words[1] + "'; the commands are:\n" +
                              commandList(tool).chopped(1),
                          "toolbox " + tool);
    }
    return parseSubcommand(arguments, *sub);
}

}  // namespace toolbox
