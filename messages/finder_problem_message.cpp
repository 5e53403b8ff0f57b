// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/finder_problem_message.h"

#include <cstring>

#include "messages/file_problem_message.h"

#include "finder/download_workbook.h"
#include "finder/finder_problems.h"
#include "finder/plan_import.h"
#include "finder/plan_sheet_layout.h"
#include "plan/input_file.h"

namespace toolbox {

using namespace finder;

namespace {

// Makes the cell's place from its row and its column counted from 1, the column turned into a
// letter by its offset from 'A': row 7, column 3 gives "Row 7, column C". A single letter holds
// only columns 1..26.
std::string rowColumn(const Problem& problem)
{
    return "Row " + std::to_string(problem.row) + ", column " + static_cast<char>('A' + problem.column - 1);
}

// The lead of the sentences about reaching or recognising the workbook file. The path is followed
// by ": " so that each reason joins straight on.
std::string cannotOpen(const Problem& problem)
{
    return "Cannot open " + problem.file.string() + ": ";
}

// The lead of the sentences about a workbook that was reached but whose plan cannot be taken from
// it.
std::string cannotImport(const Problem& problem)
{
    return "Cannot import " + problem.file.string() + ": ";
}

// The system's words for an errno value, such as "No space left on device" for ENOSPC. They are
// copied into the returned string at once, so a later strerror call cannot change them.
std::string systemWords(int error)
{
    return std::strerror(error);
}

// Appended right after a cell's place, which is why it begins with a space.
constexpr const char* TextNotSaved = " holds a formula whose text result was not saved with it (an .xls workbook "
                                     "saved by LibreOffice holds none); save the workbook as .xlsx or .ods, or put "
                                     "the value itself there";

// The problem's code is a ReaderFailure. The value holds the reader program's name, error an
// errno, and limit the bound that was passed. Count holds the signal, the exit status or the byte
// offset, according to the case. Thrown, and any code outside these cases, fall through to the
// words the problem carries in its reason.
std::string readerFailure(const Problem& problem)
{
    // Only the two cases about the program itself use this lead.
    const std::string program = "its reader " + problem.value + " cannot be started: ";
    switch (static_cast<ReaderFailure>(problem.code)) {
    case ReaderFailure::ProgramUnusable:
        return program + systemWords(problem.error);
    case ReaderFailure::ProgramNotAFile:
        return program + "not an executable file";
    case ReaderFailure::NotHandedOver:
        // A reason carried with the problem is preferred; only when it is empty are the errno's
        // words used.
        return "the workbook cannot be handed to the reader: " +
               (problem.reason.empty() ? systemWords(problem.error) : problem.reason);
    case ReaderFailure::NoPipe:
        return "no pipe to the reader: " + systemWords(problem.error);
    case ReaderFailure::NotStarted:
        return "the reader cannot be started: " + systemWords(problem.error);
    case ReaderFailure::TookTooLong:
        return "the reader took longer than " + std::to_string(problem.limit) + " ms";
    case ReaderFailure::AnswerTooLarge:
        return "the reader's answer is larger than " + std::to_string(problem.limit) + " bytes";
    case ReaderFailure::EndUnknown:
        return "the reader's end cannot be known: " + systemWords(problem.error);
    case ReaderFailure::ProcessorTime:
        return "the reader used more than " + std::to_string(problem.limit) + " s of processor time";
    // When strsignal gives a name, it is added after the number; a null answer leaves only the
    // number, as in "stopped on signal 15".
    case ReaderFailure::Signal: {
        const char* name = strsignal(static_cast<int>(problem.count));
        return "the reader stopped on signal " + std::to_string(problem.count) + (name ? std::string(", ") + name : "");
    }
    case ReaderFailure::ExitStatus:
        return "the reader ended with status " + std::to_string(problem.count);
    case ReaderFailure::AnswerMalformed:
        return "the reader's answer breaks its form at byte " + std::to_string(problem.count);
    case ReaderFailure::Thrown:
        break;
    }
    return problem.reason;
}

// The same pattern as the reader's failures, with a WorkbookDamage code. The value names the
// damaged stream. Library, and any unlisted code, use the problem's own reason.
std::string damage(const Problem& problem)
{
    switch (static_cast<WorkbookDamage>(problem.code)) {
    case WorkbookDamage::Library:
        break;
    case WorkbookDamage::NotCompoundFile:
        return "not a compound file";
    case WorkbookDamage::StreamDamaged:
        return "its " + problem.value + " stream is damaged";
    case WorkbookDamage::StreamUnreadable:
        return "its " + problem.value + " stream cannot be read";
    case WorkbookDamage::SheetRecordsNotFound:
        return "the sheet's records cannot be found";
    case WorkbookDamage::SheetRecordsCutOff:
        return "the sheet's records are cut off";
    }
    return problem.reason;
}

}  // namespace

// Count is the number of entries the plan has, and limit the number the finder holds.
std::string planTooManyEntriesMessage(const Problem& problem)
{
    return "The plan has " + std::to_string(problem.count) + " entries; the finder holds " +
           std::to_string(problem.limit);
}

// The code is a PlanCellFault. Empty, and any unlisted code, fall through to the sentence after
// the switch.
std::string planCellRefusedMessage(const Problem& problem)
{
    switch (static_cast<PlanCellFault>(problem.code)) {
    case PlanCellFault::NotANumber:
        return rowColumn(problem) + ": \"" + problem.value + "\" is not a number";
    case PlanCellFault::OutOfRange:
        // The limit is kept as a whole number and shown in the column's own unit by dividing it by
        // the column's scale. A limit of 32767 with a scale of 10 reads "out of range 0..3276.7".
        return rowColumn(problem) + ": " + problem.value + " is out of range 0.." +
               fixedNumberText(static_cast<double>(problem.limit) / planColumnScale(problem.column));
    case PlanCellFault::Empty:
        break;
    }
    // The hint names the letters the column takes: W/E for the Hemisphere column, H/V for any
    // other.
    return rowColumn(problem) + " (" + (problem.column == PlanColumn::Hemisphere ? "W/E" : "H/V") + ") is empty";
}

// Count is the frequency of the record at this row, and limit the largest the finder can store.
std::string recordFrequencyTooHighMessage(const Problem& problem)
{
    return "Row " + std::to_string(problem.row) + ": frequency " + std::to_string(problem.count) +
           " cannot be stored; the finder takes at most " + std::to_string(problem.limit);
}

// The file is the path that was looked for. The sentence offers both ways out: choosing a
// workbook, or placing one under one of the three names.
std::string downloadWorkbookMissingMessage(const Problem& problem)
{
    return "Cannot open " + problem.file.string() + ": no such file; choose a workbook (.xls, .xlsx or .ods) with "
           "ImportPlan, or put the plan there as " + PlanWorkbookFileName + ", " + PlanXlsxFileName + " or " +
           PlanOdsFileName;
}

// Here the problem's file is the folder, not a file. The two names are joined onto it, so both
// full paths are shown.
std::string downloadWorkbookAmbiguousMessage(const Problem& problem)
{
    return "Cannot choose the plan: both " + (problem.file / PlanXlsxFileName).string() + " and " +
           (problem.file / PlanOdsFileName).string() + " are there and no " + PlanWorkbookFileName +
           "; keep only the one that holds the plan";
}

// Words a workbook that could not be opened in the same way as any other refused input file. It
// works on a copy whose kind becomes the matching general file kind and whose code becomes the
// plan workbook's role; inputFileReason then words the reason for that role. The original problem
// still supplies the path.
std::string workbookNotOpenedMessage(const Problem& problem)
{
    // In the words of the door every file read goes through.
    Problem refused = problem;
    refused.code = static_cast<int>(FileRole::PlanWorkbook);
    switch (static_cast<WorkbookNotRead>(problem.code)) {
    case WorkbookNotRead::Missing:
        refused.kind = ProblemKind::FileMissing;
        break;
    case WorkbookNotRead::NotRegular:
        refused.kind = ProblemKind::FileNotRegular;
        break;
    case WorkbookNotRead::TooLarge:
        refused.kind = ProblemKind::FileTooLarge;
        break;
    case WorkbookNotRead::Unreadable:
        refused.kind = ProblemKind::FileUnreadable;
        break;
    }
    return cannotOpen(problem) + inputFileReason(refused);
}

// The code is the type the file was expected to be. Any, and any unlisted code, give the general
// sentence that lists all three extensions.
std::string notAWorkbookMessage(const Problem& problem)
{
    switch (static_cast<WorkbookType>(problem.code)) {
    case WorkbookType::Xls:
        return cannotOpen(problem) + "not an Excel 97-2003 workbook (.xls)";
    case WorkbookType::Xlsx:
        return cannotOpen(problem) + "not an Excel workbook (.xlsx)";
    case WorkbookType::Ods:
        return cannotOpen(problem) + "not an OpenDocument spreadsheet (.ods)";
    case WorkbookType::Any:
        break;
    }
    return cannotOpen(problem) + "not a workbook (.xls, .xlsx or .ods)";
}

std::string workbookFileUnreadableMessage(const Problem& problem)
{
    return cannotOpen(problem) + "the file cannot be read";
}

// The cause of the damage follows in parentheses, in damage's words.
std::string workbookDamagedMessage(const Problem& problem)
{
    return cannotOpen(problem) + "the workbook cannot be read (" + damage(problem) + ")";
}

std::string workbookWithoutPlanSheetMessage(const Problem& problem)
{
    return cannotImport(problem) + "the workbook has no sheet \"" + PlanSheetName + "\"";
}

// The place is given by cellPlace from the problem's row and column. FormulaError and
// ErrorConstant show the spreadsheet's error text, carried in the value. NoResult, and any
// unlisted code, give the broad sentence covering both an error and a result never saved.
std::string workbookCellWithoutValueMessage(const Problem& problem)
{
    const std::string place = cannotImport(problem) + cellPlace(problem.row, problem.column);
    switch (static_cast<CellWithoutValue>(problem.code)) {
    case CellWithoutValue::TextNotSaved:
        return place + TextNotSaved;
    case CellWithoutValue::FormulaError:
        return place + " holds a formula whose result is an error (" + problem.value + ")";
    case CellWithoutValue::ErrorConstant:
        return place + " holds an error (" + problem.value + ")";
    case CellWithoutValue::ResultUnreadable:
        return place + " holds a formula without a result to read; open the workbook in a spreadsheet "
                       "application and save it again";
    case CellWithoutValue::NoResult:
        break;
    }
    return place + " holds a formula without a result to read (an error, or none saved); put the value itself "
                   "there, or open the workbook in a spreadsheet application and save it again";
}

std::string workbookLayoutUnreadableMessage(const Problem& problem)
{
    // Only AbsolutePartNames has its own words; every other code is worded as inline strings.
    const std::string layout = static_cast<UnreadableLayout>(problem.code) == UnreadableLayout::AbsolutePartNames
                                   ? "the workbook names its parts by absolute paths"
                                   : "the workbook holds text as inline strings";
    return cannotImport(problem) + layout +
           ", which this program cannot read; open it in Excel or LibreOffice and save it again";
}

std::string workbookReaderFailedMessage(const Problem& problem)
{
    // The reader's failure is shown in parentheses, in readerFailure's words.
    return cannotImport(problem) + "the workbook cannot be read (" + readerFailure(problem) + ")";
}

// Reuses the shared intermediate-frequency sentence by relabelling a copy of the problem, and puts
// "frequency " before it. The row is left out here, so callers add it when they need it; kindText
// does so with "Row N: ".
std::string finderQuestionReason(const Problem& problem)
{
    Problem outside = problem;
    outside.kind = ProblemKind::IntermediateFrequencyOutside;
    return "frequency " + sharedPlanProblemText(outside);
}

}  // namespace toolbox
