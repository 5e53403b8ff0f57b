// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit_status.h"

namespace toolbox {

int exitStatusOf(ProblemKind kind)
{
    switch (kind) {
    // Files read and written.
    // -- end of the files' kinds

    // Plans both tools share.
    // -- end of the shared plans' kinds

    // The meter.
    // -- end of the meter's kinds

    // The finder and its workbook reader.
    case ProblemKind::PlanTooManyEntries:
    case ProblemKind::PlanCellRefused:
    case ProblemKind::RecordFrequencyTooHigh:
    case ProblemKind::DownloadWorkbookMissing:
    case ProblemKind::DownloadWorkbookAmbiguous:
    case ProblemKind::WorkbookNotOpened:
    case ProblemKind::NotAWorkbook:
    case ProblemKind::WorkbookFileUnreadable:
    case ProblemKind::WorkbookDamaged:
    case ProblemKind::WorkbookWithoutPlanSheet:
    case ProblemKind::WorkbookCellWithoutValue:
    case ProblemKind::WorkbookLayoutUnreadable:
    case ProblemKind::WorkbookReaderFailed:
    case ProblemKind::FinderFileNotWritten:
        return BadInput;
    // -- end of the finder's kinds

    // The port and the device.
    // -- end of the port's and device's kinds
    }
    return Failed;
}

}  // namespace toolbox
