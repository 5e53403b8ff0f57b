// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the command line's commands: which a command takes (for its
// parser and its --help), and each one's value read and checked as the
// command asks for it. A command reads only the options it takes into options
// of its own; the first value refused is the command line's problem.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "link/port_directory.h"
#include "plan/device_image.h"

namespace toolbox {

// What start-up takes from the environment for every command.
struct ProgramContext {
    PortOverrides portOverrides;          // what COMn stands for
    std::filesystem::path workbookReader;  // the finder's workbook reader program
    std::filesystem::path traceFile;       // TOOLBOX_TRACE; empty: none
};

// A command with its options read, ready to run.
using CommandRun = std::function<CommandOutcome(const ProgramContext&)>;

// The options a command takes besides --quiet and --help.
enum OptionSet : unsigned {
    NoOptions = 0,
    PortOptions = 1,  // --port and --trace
    FactoryOption = 2,
    DeviceImageOption = 4,
    OutDirOption = 8,
    ForceOption = 16,
    LnbOption = 32,
    BandOption = 64,
    PositionOption = 128,
    TablesOption = 256,
    PlanOutOption = 512,
    KindOption = 1024,
    CsvOption = 2048,
};

// The options of `takes`, --quiet and --help, in the order the help lists them.
void addCommandOptions(QCommandLineParser& parser, unsigned takes);
// --help and --version, the options of `toolbox --help`.
void addOverviewOptions(QCommandLineParser& parser);
// Every option of every command and --version, for reading the tool and the
// command from a command line before the command is known.
void addEveryOption(QCommandLineParser& parser);
bool helpAsked(const QCommandLineParser& parser);
bool versionAsked(const QCommandLineParser& parser);

// A transfer's own options: the port, the wire trace and --quiet.
struct TransferOptions {
    std::string port;
    std::filesystem::path trace;  // empty: the environment's, if any
    bool quiet = false;
};

// The values of one parsed command's options, each checked as it is read.
class CommandOptions {
public:
    CommandOptions(const QCommandLineParser& parser, QStringList files);

    // The command's files, as many as its arguments allow.
    std::filesystem::path file() const;  // the first one, or empty
    std::vector<std::string> words() const;

    TransferOptions transfer();
    bool quiet() const;
    std::filesystem::path factoryFile() const;  // empty: not named
    std::filesystem::path deviceImage() const;  // empty: not named
    std::filesystem::path outDir() const;       // the working directory unless named
    bool force() const;
    std::string lnb();                          // an LNB type's alias, or "auto"
    std::string band();                         // "low", "high", or empty for both
    std::string position();                     // empty, or such as "13.0E"
    std::filesystem::path tables() const;       // the transponder tables' folder
    std::filesystem::path planOut();            // FILE.txt or FILE.xlsx
    std::optional<DeviceImageKind> kind();      // empty: told by the image's size
    bool csv() const;

    // The first value refused, for the usage error.
    void refuse(const QString& problem);
    const std::optional<QString>& problem() const { return m_problem; }

private:
    const QCommandLineParser& m_parser;
    QStringList m_files;
    std::optional<QString> m_problem;
};

}  // namespace toolbox
