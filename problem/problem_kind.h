// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of problem the programs meet, by the part that meets it. A kind
// says which facts of the Problem it fills; the sentence each kind makes is
// in app/problem_message.cpp, the command line's exit status for it in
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
    // -- end of the files' kinds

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
    // -- end of the shared plans' kinds

    // The meter (meter/).
    // -- end of the meter's kinds

    // The finder and its workbook reader (finder/, finder/workbook/).
    // -- end of the finder's kinds

    // The port and the device (link/).
    // -- end of the port's and device's kinds
};

}  // namespace toolbox
