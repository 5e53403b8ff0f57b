// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of `toolbox`: a tool ("meter", "finder" or "plan"), one of
// its commands, the plan or workbook it works on, and the options that apply
// to that command. Each command is one row of one table, with its help, the
// options it takes and what reads them; each has its own --help.
#pragma once

#include <QStringList>
#include <string>

#include "cli/command_options.h"

namespace toolbox {

struct ParsedCommandLine {
    // The command with its own options, ready to run; empty when there is
    // none to run.
    CommandRun run;
    bool quiet = false;  // print nothing but failures
    // Without a command: what to print (help, version or what is wrong) and
    // the exit status; printed on standard output for status 0.
    std::string text;
    int status = 0;
};

// `arguments` as QCoreApplication::arguments() gives them, program first.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

}  // namespace toolbox
