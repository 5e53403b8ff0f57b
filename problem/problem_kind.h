// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of problem the programs meet, by the part that meets it. A kind
// says which facts of the Problem it fills; the sentence each kind makes is
// in app/problem_message.cpp, the command line's exit status for it in
// cli/exit_status.cpp.
#pragma once

namespace toolbox {

enum class ProblemKind {
    // Files read and written (plan/).
    // -- end of the files' kinds

    // Plans both tools share (plan/, plan/satellites/).
    // -- end of the shared plans' kinds

    // The meter (meter/).
    // -- end of the meter's kinds

    // The finder and its workbook reader (finder/, finder/workbook/).
    // -- end of the finder's kinds

    // The port and the device (link/).
    NotAPort,             // value: the text that names no port
    PortInUse,            // reason: the system's words; another program holds the port
    PortNotOpened,        // reason: why the port did not open
    HandshakeUnanswered,  // no full answer to the start byte in time
    BlockUnanswered,      // block: the block that had no answer in time
    DeviceSilent,         // block..lastBlock went unanswered, count: sends in a row
    PortLost,             // reason: how the device went away
    TransferCancelled,    // the transfer was cancelled; nothing more was sent
    // -- end of the port's and device's kinds
};

}  // namespace toolbox
