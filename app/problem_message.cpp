// SPDX-License-Identifier: GPL-3.0-or-later
#include "problem_message.h"

#include "app/finder_problem_message.h"

namespace toolbox {

std::string problemMessage(const Problem& problem)
{
    switch (problem.kind) {
    // Files read and written.
    // -- end of the files' kinds

    // Plans both tools share.
    // -- end of the shared plans' kinds

    // The meter.
    // -- end of the meter's kinds

    // The finder and its workbook reader.
    case ProblemKind::PlanTooManyEntries:
        return planTooManyEntriesMessage(problem);
    case ProblemKind::PlanCellRefused:
        return planCellRefusedMessage(problem);
    case ProblemKind::RecordFrequencyTooHigh:
        return recordFrequencyTooHighMessage(problem);
    case ProblemKind::DownloadWorkbookMissing:
        return downloadWorkbookMissingMessage(problem);
    case ProblemKind::DownloadWorkbookAmbiguous:
        return downloadWorkbookAmbiguousMessage(problem);
    case ProblemKind::WorkbookNotOpened:
        return workbookNotOpenedMessage(problem);
    case ProblemKind::NotAWorkbook:
        return notAWorkbookMessage(problem);
    case ProblemKind::WorkbookFileUnreadable:
        return workbookFileUnreadableMessage(problem);
    case ProblemKind::WorkbookDamaged:
        return workbookDamagedMessage(problem);
    case ProblemKind::WorkbookWithoutPlanSheet:
        return workbookWithoutPlanSheetMessage(problem);
    case ProblemKind::WorkbookCellWithoutValue:
        return workbookCellWithoutValueMessage(problem);
    case ProblemKind::WorkbookLayoutUnreadable:
        return workbookLayoutUnreadableMessage(problem);
    case ProblemKind::WorkbookReaderFailed:
        return workbookReaderFailedMessage(problem);
    case ProblemKind::FinderFileNotWritten:
        return finderFileNotWrittenMessage(problem);
    // -- end of the finder's kinds

    // The port and the device.
    // -- end of the port's and device's kinds
    }
    return {};
}

}  // namespace toolbox
