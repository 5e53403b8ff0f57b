// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of problem the programs meet, by the part that meets it. A kind
// says which facts of the Problem it fills; the sentence each kind makes is
// in messages/problem_message.cpp, the command line's exit status for it in
// cli/exit_status.cpp.
#pragma once

namespace toolbox {

enum class ProblemKind {
    // Files read and written (plan/).
    // A file read through the bounded door (plan/input_file.h); code: its FileRole.
    FileMissing,     // file, code
    FileNotRegular,  // file, code: a folder, a pipe, a device, ...
    FileTooLarge,    // file, count: its size, limit: the most allowed, code
    FileUnreadable,  // file, error: the system's errno, code
    // A file that must hold at least so many bytes (plan/file_start.h).
    NeededFileMissing,  // file, named by its name alone
    FileTooShort,       // file, count: the bytes it holds, limit: the bytes asked for
    // A file replaced whole (plan/file_replacement.h); code: its WriteRefusal.
    FileNotWritten,   // file, error: errno, or reason: a library's words, code
    FileNotReplaced,  // as FileNotWritten; the earlier file at its name is kept as it was
    // The earlier file a write in place keeps cannot be read whole; it is kept.
    EarlierFileUnreadable,  // file, error: errno, or count: its size and limit: the most read when too large
    // A data file copied where a tool looks for it (app/data_file_copy.h).
    CopySourceTooShort,  // file: the file copied, count: the bytes it holds, limit: the fewest allowed
    FolderNotMade,       // file: the folder, error: errno
    PrivateCopyFailed,   // error: errno (plan/private_file_copy.h)
    // A data file that ships apart from a tool is in neither of its folders.
    DataFileMissing,    // file: where it is looked for beside the program, value: the user's data folder
    WorkingFolderGone,  // value: the name of the file to be written, error: errno

    // Plans both tools share (plan/, plan/satellites/).
    // A device image that gives no plan (plan/device_image.h); one that cannot
    // be read is a file's kind with the role DeviceImage.
    DeviceImageUnknownSize,      // file, count: its size
    DeviceImageTruncated,        // file, count: its size, limit: what one of its kind has, code: the DeviceImageKind
    DeviceImageWrongSize,        // file, count: its size, limit: what one of its kind has, code: the DeviceImageKind
    DeviceImageOfOtherTool,      // file, code: the DeviceImageKind
    DeviceImageTooManyChannels,  // file, count: the channels it says, limit: the slots, code: the DeviceImageKind
    DeviceImageNotARecord,  // file, row: the slot, column: the byte, count: the byte found, code: the RecordByteRule
    // The satellites' transponder tables (plan/satellites/).
    TransponderTablesMissing,     // file: the folder of tables
    TransponderFolderCrowded,     // file: the folder, limit: the most files a folder of tables holds
    TransponderFolderUnreadable,  // file: the folder, error: errno
    TransponderTableMissing,      // file: the table as named
    // code: the file's kind that stopped the read (FileNotRegular, FileTooLarge,
    // FileUnreadable, PrivateCopyFailed), with its facts
    TransponderTableUnreadable,
    TransponderTableNotDvb,    // file
    TransponderTableEmpty,     // file
    SatelliteMissing,          // file: the folder of tables, value: the satellite's name
    TooManySatelliteChannels,  // count: the channels, limit: the most a plan holds
    // A channel an installer would question (plan/intermediate_frequency.h).
    IntermediateFrequencyOutside,  // count: the frequency in MHz, limit: the LO in MHz

    // The meter (meter/).
    // A meter plan file (the text plan file) that cannot be used.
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
    MeterPlanRowBeyondTable,    // row, limit: the last row a record is taken from
    MeterPlanCellEmpty,         // row, column: a cell the record needs
    MeterPlanCellOutOfRange,    // row, column, value: the number read, as decimal text
    // What it asks about.
    MeterPlanNumberReadAs,      // row, column, value: the cell's text, which is no whole number
    MeterPlanLetterUnknown,     // row, column (W/E or H/V), value: the cell's text
    MeterPlanFrequencyZero,     // row, column: Freq
    // row, column: Freq; count: the frequency, limit: the LO (IntermediateFrequencyOutside)
    MeterPlanFrequencyQuestioned,
    MeterPlanNameShortened,     // row, column: Name, value: the name as typed
    // row, column: 22K, code: 1 tone on / 0 off, count: the oscillator of the
    // band the tone selects, value: the LO as read
    MeterPlanToneAgainstLo,

    // The finder and its workbook reader (finder/, finder/workbook/).
    // The plan is longer than the finder holds. count: its entries, limit: the finder's.
    PlanTooManyEntries,
    // A plan cell the import cannot take. row, column: the cell; code: a PlanCellFault.
    // NotANumber: value, the text as written (UTF-8). OutOfRange: value, the number
    // as written; limit: the most the column's field holds, in its unit (tenths of a
    // degree for the longitude). Empty: nothing more.
    PlanCellRefused,
    // An entry's frequency the record cannot hold. row: the entry's workbook row,
    // count: the frequency, limit: the most the record holds.
    RecordFrequencyTooHigh,
    // No plan workbook beside the program. file: the "Plan.xls" looked for.
    DownloadWorkbookMissing,
    // Both "Plan.xlsx" and "Plan.ods" and no "Plan.xls". file: the program's folder.
    DownloadWorkbookAmbiguous,
    // The workbook cannot be read as a file. file; code: a WorkbookNotRead, with
    // count and limit (too large) or error (unreadable).
    WorkbookNotOpened,
    // The workbook's content is none the readers take. file; code: a WorkbookType,
    // what it should have been.
    NotAWorkbook,
    // FreeXL cannot read the file it was handed. file.
    WorkbookFileUnreadable,
    // The workbook's parts cannot be read. file; code: a WorkbookDamage; reason: the
    // library's words (Library) or the stream's name (Stream...).
    WorkbookDamaged,
    // The workbook lacks the plan sheet "Sheet1". file.
    WorkbookWithoutPlanSheet,
    // A cell in the plan's columns has no value the import can read. file; row,
    // column: the cell; code: a CellWithoutValue; value: the error shown ("#DIV/0!").
    WorkbookCellWithoutValue,
    // The workbook stores its cells in a way this program cannot read. file; code: an
    // UnreadableLayout.
    WorkbookLayoutUnreadable,
    // The reader program did not hand back the sheet. file: the workbook; code: a
    // ReaderFailure; error: the system's errno; value: the reader program; count,
    // limit: as the case says; reason: the words of the private copy or a library.
    WorkbookReaderFailed,
    // An entry's intermediate frequency looks wrong: row: its workbook row,
    // count: the frequency, limit: the LO.
    FinderFrequencyQuestioned,

    // The port and the device (link/).
    NotAPort,             // value: the text that names no port
    // value: the port's label ("COM1 (/dev/ttyS0)"), reason: the system's words
    PortInUse,            // another program holds the port
    PortNotOpened,
    HandshakeUnanswered,  // no full answer to the start byte in time
    BlockUnanswered,      // block: the block that had no answer in time
    DeviceSilent,         // block..lastBlock went unanswered, count: sends in a row
    PortLost,             // value: the port's label, reason: how the device went away
    TransferCancelled,    // the transfer was cancelled; nothing more was sent
    TraceNotWritable,     // file: the wire trace asked for, error
};

// What the program was doing when the problem came up, where the sentence
// says so before the problem's own words ("Not sent: cannot write ...").
enum class ProblemStage {
    None,
    BeforeSending,       // a check before a download, which then sent nothing
    AfterDownload,       // a step after a download the device took whole
    PreparingRestore,    // preparing the image of a factory restore
    BuildingDeviceImage, // building the finder's device image from its plan
};

}  // namespace toolbox
