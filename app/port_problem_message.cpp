// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_problem_message.h"

#include <cstring>

namespace toolbox {

// Kinds not listed fall to the default and yield an empty string.
std::string portProblemMessage(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::NotAPort:
        // The name is quoted because it matched no port, so it may be anything the user typed.
        return "\"" + problem.value +
               "\" is not a port here: choose COM1 to COM8 or type a device such as /dev/ttyUSB0";
    case ProblemKind::PortInUse:
        return problem.value + " is in use by another program";
    case ProblemKind::PortNotOpened:
        return "Cannot open " + problem.value + ": " + problem.reason;
    case ProblemKind::HandshakeUnanswered:
        return "The device did not answer the start byte";
    case ProblemKind::BlockUnanswered:
        return "The device did not answer block " + std::to_string(problem.block);
    // DeviceSilent covers a run of blocks, from problem.block to problem.lastBlock, where
    // BlockUnanswered names a single block.
    case ProblemKind::DeviceSilent:
        return "The device did not answer blocks " + std::to_string(problem.block) + " to " +
               std::to_string(problem.lastBlock);
    case ProblemKind::PortLost:
        return "Connection lost on " + problem.value + ": " + problem.reason;
    case ProblemKind::TransferCancelled:
        return "Cancelled: nothing more was sent";
    case ProblemKind::TraceNotWritable:
        // strerror turns the system error number kept in problem.error into its text, such as "No
        // space left on device".
        return "cannot write the trace " + problem.file.string() + ": " + std::strerror(problem.error);
    default:
        return {};
    }
}

}  // namespace toolbox
