// SPDX-License-Identifier: GPL-3.0-or-later
// How a command of the command line ended: the exit status scripts tell the
// failures apart by, and the message that says what happened.
#pragma once

#include <string>
#include <vector>

#include "problem/problem.h"

namespace toolbox {

enum ExitStatus : int {
    Done = 0,
    Failed = 1,        // an unexpected failure of the program itself
    UsageError = 2,    // the command line is wrong
    BadInput = 3,      // the plan or workbook was refused, or a file it needs or writes could not be used
    PortFailed = 4,    // the port cannot be opened
    DeviceFailed = 5,  // the device did not answer, stopped answering or hung up
};

// A transfer stopped by a signal exits as the shell reports a program it
// killed: 128 + the signal number (130 for Ctrl+C).
inline int interruptedStatus(int signalNumber)
{
    return 128 + signalNumber;
}

// The status a command ends with when it met a problem of this kind.
int exitStatusOf(ProblemKind kind);

struct CommandOutcome {
    int status = Done;
    // Printed on standard output when done, on standard error otherwise.
    std::string message;
};

// A command that met `problem`: the status of its kind, and its sentence.
CommandOutcome failedWith(const Problem& problem);

// A check's faults, one per line.
inline CommandOutcome faultsFound(const std::vector<std::string>& faults)
{
    CommandOutcome outcome{BadInput, {}};
    for (const std::string& fault : faults)
        outcome.message += (outcome.message.empty() ? "" : "\n") + fault;
    return outcome;
}

// Values a download sends only with --force: "2 values look wrong:" and one
// line a value.
inline std::string questionList(const std::vector<std::string>& questions)
{
    std::string text = std::to_string(questions.size()) + (questions.size() == 1 ? " value looks" : " values look") +
                       " wrong:";
    for (const std::string& question : questions)
        text += "\n" + question;
    return text;
}

// What a download refused for its questions says after them.
inline constexpr const char* NotSentForQuestions = "Nothing was sent; --force sends the plan as it is read";

// The help's description of the statuses.
inline constexpr const char* ExitStatusHelp =
    "Exit status:\n"
    "  0    done\n"
    "  1    anything else went wrong\n"
    "  2    the command line is wrong\n"
    "  3    the plan or workbook was refused, or a file it needs or writes\n"
    "       could not be used\n"
    "  4    the port cannot be opened\n"
    "  5    the device did not answer, stopped answering or hung up\n"
    "  130  interrupted by Ctrl+C (143: terminated); nothing more was sent and\n"
    "       the port is closed\n";

}  // namespace toolbox
