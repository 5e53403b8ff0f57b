// SPDX-License-Identifier: GPL-3.0-or-later
// The cases of the finder's kinds of problem (problem/problem_kind.h), as a
// Problem's `code` carries them.
#pragma once

#include "problem/problem.h"

namespace toolbox::finder {

// PlanCellRefused: what is wrong with the cell.
enum class PlanCellFault { NotANumber, OutOfRange, Empty };

// NotAWorkbook: what the file should have been, as its name or the reader says.
enum class WorkbookType { Xls, Xlsx, Ods, Any };

// WorkbookDamaged: which part of the workbook cannot be read.
enum class WorkbookDamage {
    Library,              // reason: the library's words
    NotCompoundFile,      // the library gave no words
    StreamDamaged,        // value: the stream's name; it claims more than the file
    StreamUnreadable,     // value: the stream's name
    SheetRecordsNotFound,
    SheetRecordsCutOff,
};

// WorkbookCellWithoutValue: why the cell has no value to import.
enum class CellWithoutValue {
    TextNotSaved,        // a formula whose text result an .xls did not save
    FormulaError,        // value: the error
    ErrorConstant,       // value: the error
    ResultUnreadable,    // an .xls formula whose result cannot be read
    NoResult,            // an .xlsx or .ods formula without a result
};

// WorkbookLayoutUnreadable: what an .xlsx holds that is not read.
enum class UnreadableLayout { AbsolutePartNames, InlineStrings };

// WorkbookReaderFailed: how the reader program failed.
enum class ReaderFailure {
    ProgramUnusable,   // value: the program; error: why it cannot be run
    ProgramNotAFile,   // value: the program
    NotHandedOver,     // error, or reason: the private copy's words
    NoPipe,            // error
    NotStarted,        // error
    TookTooLong,       // limit: the milliseconds allowed
    AnswerTooLarge,    // limit: the bytes allowed
    EndUnknown,        // error
    ProcessorTime,     // limit: the seconds allowed
    Signal,            // count: the signal
    ExitStatus,        // count: the status
    AnswerMalformed,   // count: the byte where it breaks its form
    Thrown,            // reason: what the reader's libraries threw
};

// WorkbookNotOpened: why the workbook's bytes could not be read.
enum class WorkbookNotRead {
    Missing,
    NotRegular,
    TooLarge,    // count: its size, limit: the most a workbook may have
    Unreadable,  // error
};


}  // namespace toolbox::finder
