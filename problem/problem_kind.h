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
    // A meter plan file (the text plan file) that cannot be used.
    MeterPlanFileUnreadable,    // file; error: ENOENT when missing, else reason: what plan/ said of the file
    MeterPlanFileEmpty,         // file: its name
    MeterPlanFileTooLong,       // file: its name, count: its channel lines, limit: the most a plan holds
    MeterPlanHeaderTooWide,     // count: the header line's fields, limit: the plan's columns
    MeterPlanRowTooWide,        // row: the line from 0, count: its fields, limit: the header line's fields
    // What the judgement of a plan refuses; row 0 is the plan as a whole,
    // column 0 a row as a whole, else row and column name the cell.
    MeterPlanTooFewColumns,     // count: the plan's columns, limit: a channel's columns
    MeterPlanTooManyChannels,   // count: the plan's channels, limit: the meter's channel slots
    MeterPlanNoChannels,        // nothing
    MeterPlanRowEmptyInside,    // row: an empty row with channels after it
    MeterPlanRowBeyondTable,    // row, limit: the last row of the record table
    MeterPlanCellEmpty,         // row, column: a cell the record needs
    MeterPlanCellOutOfRange,    // row, column, value: the number read, as decimal text
    // What it asks about.
    MeterPlanNumberReadAs,      // row, column, value: the cell's text, which is no whole number
    MeterPlanLetterUnknown,     // row, column (W/E or H/V), value: the cell's text
    MeterPlanFrequencyZero,     // row, column: Freq
    // row, column: Freq; reason: plan/'s words on the intermediate frequency
    // (until plan/ gives kinds of its own)
    MeterPlanFrequencyQuestioned,
    MeterPlanNameShortened,     // row, column: Name, value: the name as typed
    // row, column: 22K, code: 1 tone on / 0 off, count: the oscillator of the
    // band the tone selects, value: the LO as read
    MeterPlanToneAgainstLo,
    // Files the meter writes or needs; reason holds the sentence plan/ made of
    // the failure (until plan/ gives kinds of its own).
    MeterFileNotWritten,        // file: the plan file, C source or image file, reason: why it was not written
    MeterFactoryFileUnusable,   // file: the factory image file, reason: what plan/ said of it
    MeterRestoreFactoryFileUnusable,  // file: the factory image file, reason: what plan/ said of it
    MeterDumpFileNotWritable,   // file: the dump file, reason: why it could not be written, asked before sending
    MeterDumpFileNotWritten,    // file: the dump file, reason: why it was not written after a completed download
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
