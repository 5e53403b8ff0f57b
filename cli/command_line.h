// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of `toolbox`: a tool ("meter", "finder" or "plan"), one of
// its commands, the plan or workbook it works on, and the options that apply
// to that command. Each command has its own --help.
#pragma once

#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/port_directory.h"
#include "plan/device_image.h"

namespace toolbox {

struct CommandLine {
    std::string tool;                   // "meter", "finder", "plan" or "ports"
    std::string command;                // "download", "check", ...
    std::filesystem::path input;        // PLAN.txt or WORKBOOK; empty for "meter restore"
    bool usesPort = false;              // a transfer: it opens the port
    std::string port = "COM1";          // "COM1".."COM8" or a device such as /dev/ttyUSB0
    // Empty where no option names them: the commands look for them.
    std::filesystem::path factoryFile;  // the meter's factory image file
    std::filesystem::path deviceImage;  // the finder's device image file, patched in place
    std::filesystem::path outDir;       // where written files go
    bool quiet = false;                 // print nothing but failures
    bool force = false;                 // send values that look wrong
    std::filesystem::path trace;        // empty: no wire trace
    PortOverrides portOverrides;        // what COMn stands for, from the environment
    // The plan commands: their words (TEXT, NAME..., IN OUT) and options.
    std::vector<std::string> arguments;
    std::string lnb = "auto";           // an LNB type's alias, or "auto"
    std::string band;                   // "low", "high", or empty for both
    std::string position;               // for tables whose name carries none: "13.0E"
    std::filesystem::path tables;       // the transponder tables' folder
    std::filesystem::path outFile;      // the plan written by from-satellites
    std::filesystem::path workbookReader;  // the finder's workbook reader program
    std::optional<DeviceImageKind> imageKind;  // --kind: a device image of this kind; else told by its size
    bool csv = false;                   // plan show: comma-separated values
};

struct ParsedCommandLine {
    std::optional<CommandLine> command;
    // Without a command: what to print (help, version or what is wrong) and
    // the exit status; printed on standard output for status 0.
    std::string text;
    int status = 0;
};

// `arguments` as QCoreApplication::arguments() gives them, program first.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

}  // namespace toolbox
