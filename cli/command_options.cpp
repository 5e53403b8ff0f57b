// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_options.h"

#include <QDir>

#include "messages/problem_message.h"
#include "finder/finder_download.h"
#include "meter/factory_image_file.h"
#include "plan/satellites/lnb_types.h"
#include "plan/satellites/orbital_position.h"
#include "plan/satellites/transponder_table.h"

namespace toolbox {

namespace {

namespace option {

// Has a default, so value() returns "COM1" when --port is not given.
const QCommandLineOption port(
    "port", "The serial port: COM1 to COM8 as the windows name them, or a device such as /dev/ttyUSB0. COMn is "
            "the device in the environment variable TOOLBOX_COMn, else the n-th serial port of the machine (USB "
            "adapters first), else /dev/ttyS<n-1>; 'toolbox ports' lists them. Default: COM1.",
    "PORT", "COM1");
// No default value: when --factory is not given, factoryFile returns an empty path.
const QCommandLineOption factory(
    "factory",
    QString("The factory image file. Default: %1 beside the program, else in the user's data folder "
            "(~/.local/share/Tv3ToolBox).")
        .arg(meter::FactoryImageFile::FileName),
    "FILE");
// Like --factory, gives an empty path when it is not given.
const QCommandLineOption deviceImage(
    "device-image",
    QString("The device image file, patched in place with the plan; Plan.bin is written beside it. Default: %1 "
            "beside the program, else in the user's data folder (~/.local/share/Kp7ToolBox).")
        .arg(finder::DeviceImageFileName),
    "FILE");
// Shares the name "out" with planOut; no row of Subcommands takes both OutDirOption and
// PlanOutOption, so a command's parser holds only one of them.
const QCommandLineOption outDir("out", "Where the written files go. Default: the working directory.", "DIR");
const QCommandLineOption force("force", "Send the plan even when values look wrong.");
const QCommandLineOption planOut("out", "The plan to write: FILE.txt for the meter, FILE.xlsx for the finder.",
                                 "FILE");
// The default "auto" passes lnb()'s check without a lookup.
const QCommandLineOption lnb(
    "lnb", "The LNB type ('toolbox plan lnbs' lists them). Default: auto, EXTENDED for a Ku-band transponder and "
           "C-BAND for a C-band one.",
    "TYPE", "auto");
// No default: when --band is not given, band() returns an empty string.
const QCommandLineOption band("band", "Only the low band (22K off) or only the high band (22K on).", "low|high");
const QCommandLineOption position(
    "position", "The position of satellites whose table's name carries none (a scan of your own), such as 13.0E.",
    "POS");
// The default is applied in tables(), not here; the help only names it.
const QCommandLineOption tables(
    "tables",
    QString("The folder of the transponder tables. Default: %1.").arg(satellites::SystemTablesFolder.c_str()),
    "DIR");
const QCommandLineOption kind(
    "kind",
    "The kind of device image: meter-factory (Tv3ovl.dll), meter-image (testtxt.bin, temp.dat), finder-image "
    "(qkovl.dat) or finder-records (Plan.bin). Default: told by the file's size.",
    "KIND");
const QCommandLineOption csv("csv", "Print comma-separated values: a title line, then one channel a line.");
const QCommandLineOption quiet("quiet", "Print nothing but failures.");
// Offered only to commands that take PortOptions; see addCommandOptions.
const QCommandLineOption trace("trace", "Log every byte on the port to FILE, as TOOLBOX_TRACE does.", "FILE");
// Both "-h" and "--help" set this option.
const QCommandLineOption help(QStringList{"h", "help"}, "Show this help.");
const QCommandLineOption version("version", "Show the version.");

}  // namespace option

// Converts through UTF-16 so that non-ASCII characters in file names keep their meaning.
std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

// Case-insensitive match of the last extension, dot included: "Plan.XLSX" matches ".xlsx", and a
// name without a dot matches nothing.
bool endsWith(const std::filesystem::path& path, const char* extension)
{
    return QString::fromStdString(path.extension().string()).compare(extension, Qt::CaseInsensitive) == 0;
}

// Exact, case-sensitive names; anything else gives nullopt, which kind() turns into a refusal.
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

}  // namespace

// --quiet and --help are added for every command; --trace only goes with the port options, since
// only the transfer commands use a port.
void addCommandOptions(QCommandLineParser& parser, unsigned takes)
{
    const std::pair<OptionSet, const QCommandLineOption*> listed[] = {
        {PortOptions, &option::port},  {FactoryOption, &option::factory}, {DeviceImageOption, &option::deviceImage},
        {OutDirOption, &option::outDir}, {ForceOption, &option::force},   {PlanOutOption, &option::planOut},
        {LnbOption, &option::lnb},      {BandOption, &option::band},      {PositionOption, &option::position},
        {TablesOption, &option::tables}, {KindOption, &option::kind},     {CsvOption, &option::csv},
    };
    for (const auto& [set, added] : listed)
        if (takes & set)
            parser.addOption(*added);
    parser.addOption(option::quiet);
    if (takes & PortOptions)
        parser.addOption(option::trace);
    parser.addOption(option::help);
}

void addOverviewOptions(QCommandLineParser& parser)
{
    parser.addOptions({option::help, option::version});
}

// Leaves out planOut, whose name "out" outDir already registers.
void addEveryOption(QCommandLineParser& parser)
{
    parser.addOptions({option::port, option::factory, option::deviceImage, option::outDir, option::force,
                       option::quiet, option::trace, option::lnb, option::band, option::position, option::tables,
                       option::kind, option::csv, option::help, option::version});
}

bool helpAsked(const QCommandLineParser& parser)
{
    return parser.isSet(option::help);
}

bool versionAsked(const QCommandLineParser& parser)
{
    return parser.isSet(option::version);
}

// Keeps the parser it is given; every getter reads the options from it when it is called.
CommandOptions::CommandOptions(const QCommandLineParser& parser, QStringList files)
    : m_parser(parser), m_files(std::move(files))
{
}

// Only the first file; with none, an empty path.
std::filesystem::path CommandOptions::file() const
{
    return m_files.isEmpty() ? std::filesystem::path() : toPath(m_files.first());
}

// Gives every positional file, in order, for commands that take several.
std::vector<std::string> CommandOptions::words() const
{
    std::vector<std::string> words;
    for (const QString& file : m_files)
        words.push_back(file.toStdString());
    return words;
}

// A port name that PortDirectory refuses is recorded as a problem, but the options are still
// returned; the trace path is empty when --trace is not given.
TransferOptions CommandOptions::transfer()
{
    TransferOptions options{m_parser.value(option::port).toStdString(), toPath(m_parser.value(option::trace)),
                            quiet()};
    if (const auto refusal = PortDirectory::refusal(options.port))
        refuse(QString::fromStdString(problemMessage(*refusal)));
    return options;
}

bool CommandOptions::quiet() const
{
    return m_parser.isSet(option::quiet);
}

std::filesystem::path CommandOptions::factoryFile() const
{
    return toPath(m_parser.value(option::factory));
}

std::filesystem::path CommandOptions::deviceImage() const
{
    return toPath(m_parser.value(option::deviceImage));
}

std::filesystem::path CommandOptions::outDir() const
{
    // The working directory is read at the time of the call.
    return toPath(m_parser.isSet(option::outDir) ? m_parser.value(option::outDir) : QDir::currentPath());
}

bool CommandOptions::force() const
{
    return m_parser.isSet(option::force);
}

// "auto" is accepted as it is; any other alias must be a known LNB type, otherwise a refusal
// naming it is recorded and the alias is still returned.
std::string CommandOptions::lnb()
{
    const std::string alias = m_parser.value(option::lnb).toStdString();
    if (alias != "auto" && !satellites::findLnbType(alias))
        refuse("unknown LNB type '" + m_parser.value(option::lnb) + "'; 'toolbox plan lnbs' lists them");
    return alias;
}

std::string CommandOptions::band()
{
    const std::string band = m_parser.value(option::band).toStdString();
    // An unset --band is not refused, and the returned string is then empty.
    if (m_parser.isSet(option::band) && band != "low" && band != "high")
        refuse("--band takes low or high, not '" + m_parser.value(option::band) + "'");
    return band;
}

std::string CommandOptions::position()
{
    const std::string position = m_parser.value(option::position).toStdString();
    // Checks only that the text parses as a position; the text is returned as it was given.
    if (m_parser.isSet(option::position) && !satellites::parseOrbitalPosition(position))
        refuse("--position takes degrees and E or W, such as 13.0E, not '" + m_parser.value(option::position) + "'");
    return position;
}

std::filesystem::path CommandOptions::tables() const
{
    // Unlike the other paths, the default comes from the satellites library, not from the parser.
    return m_parser.isSet(option::tables) ? toPath(m_parser.value(option::tables)) : satellites::SystemTablesFolder;
}

// Refuses both a missing --out and one without a .txt or .xlsx extension; the path is returned
// either way, so callers rely on problem() being checked afterwards.
std::filesystem::path CommandOptions::planOut()
{
    const std::filesystem::path out = toPath(m_parser.value(option::planOut));
    if (!m_parser.isSet(option::planOut))
        refuse("name the plan to write (--out FILE.txt or --out FILE.xlsx)");
    else if (!endsWith(out, ".txt") && !endsWith(out, ".xlsx"))
        refuse("--out names a meter plan (.txt) or a finder workbook (.xlsx)");
    return out;
}

// nullopt means either "not given" or "not a known kind"; only the second records a problem.
std::optional<DeviceImageKind> CommandOptions::kind()
{
    if (!m_parser.isSet(option::kind))
        return std::nullopt;
    const auto kind = deviceImageKindNamed(m_parser.value(option::kind));
    if (!kind) {
        refuse("--kind takes meter-factory, meter-image, finder-image or finder-records, not '" +
               m_parser.value(option::kind) + "'");
    }
    return kind;
}

bool CommandOptions::csv() const
{
    return m_parser.isSet(option::csv);
}

// The first refusal wins; later ones are dropped, so the message names the first wrong option that
// prepare read.
void CommandOptions::refuse(const QString& problem)
{
    if (!m_problem)
        m_problem = problem;
}

}  // namespace toolbox
