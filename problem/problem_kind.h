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
    // The workbook cannot be opened as a file. file; reason: the file door's own
    // refusal (its sentence, until the files' kinds carry it).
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
    // A file the finder writes (a listing, "Plan.bin", the device image) could not
    // be written or used. file; code: a FinderFileStep; reason: the file code's own
    // sentence (until the files' kinds carry it).
    FinderFileNotWritten,
    // -- end of the finder's kinds

    // The port and the device (link/).
    // -- end of the port's and device's kinds
};

}  // namespace toolbox
