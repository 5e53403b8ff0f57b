// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit_status.h"

#include "messages/problem_message.h"

namespace toolbox {

// Problem kinds are grouped by what failed, and most groups end as BadInput (3). A value that no
// case names drops out of the switch to the Failed (1) at the end.
int exitStatusOf(ProblemKind kind)
{
    switch (kind) {
    // Files read and written.
    case ProblemKind::FileMissing:
    case ProblemKind::FileNotRegular:
    case ProblemKind::FileTooLarge:
    case ProblemKind::FileUnreadable:
    case ProblemKind::NeededFileMissing:
    case ProblemKind::FileTooShort:
    case ProblemKind::FileNotWritten:
    case ProblemKind::FileNotReplaced:
    case ProblemKind::EarlierFileUnreadable:
    case ProblemKind::CopySourceTooShort:
    case ProblemKind::FolderNotMade:
    case ProblemKind::PrivateCopyFailed:
    case ProblemKind::DataFileMissing:
    case ProblemKind::WorkingFolderGone:
        // Files that cannot be found, read, written or replaced count as bad input. This includes
        // a missing data file, a failed folder or private copy, and a working folder that has
        // gone.
        return BadInput;

    // Plans both tools share.
    case ProblemKind::DeviceImageUnknownSize:
    case ProblemKind::DeviceImageTruncated:
    case ProblemKind::DeviceImageWrongSize:
    case ProblemKind::DeviceImageOfOtherTool:
    case ProblemKind::DeviceImageTooManyChannels:
    case ProblemKind::DeviceImageNotARecord:
    case ProblemKind::TransponderTablesMissing:
    case ProblemKind::TransponderFolderCrowded:
    case ProblemKind::TransponderFolderUnreadable:
    case ProblemKind::TransponderTableMissing:
    case ProblemKind::TransponderTableUnreadable:
    case ProblemKind::TransponderTableNotDvb:
    case ProblemKind::TransponderTableEmpty:
    case ProblemKind::SatelliteMissing:
    case ProblemKind::TooManySatelliteChannels:
    case ProblemKind::IntermediateFrequencyOutside:
        return BadInput;

    // The meter.
    case ProblemKind::MeterPlanFileEmpty:
    case ProblemKind::MeterPlanFileTooLong:
    case ProblemKind::MeterPlanHeaderTooWide:
    case ProblemKind::MeterPlanRowTooWide:
    case ProblemKind::MeterPlanTooFewColumns:
    case ProblemKind::MeterPlanTooManyChannels:
    case ProblemKind::MeterPlanNoChannels:
    case ProblemKind::MeterPlanRowEmptyInside:
    case ProblemKind::MeterPlanRowBeyondTable:
    case ProblemKind::MeterPlanCellEmpty:
    case ProblemKind::MeterPlanCellOutOfRange:
    case ProblemKind::MeterPlanNumberReadAs:
    case ProblemKind::MeterPlanLetterUnknown:
    case ProblemKind::MeterPlanFrequencyZero:
    case ProblemKind::MeterPlanFrequencyQuestioned:
    case ProblemKind::MeterPlanNameShortened:
    case ProblemKind::MeterPlanToneAgainstLo:
        return BadInput;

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
    case ProblemKind::FinderFrequencyQuestioned:
        return BadInput;

    // The port and the device.
    case ProblemKind::NotAPort:
        // A name that is not a port counts as a wrong command line (2). A port that exists but
        // cannot be used is PortFailed (4).
        return UsageError;
    case ProblemKind::PortInUse:
    case ProblemKind::PortNotOpened:
        return PortFailed;
    // Everything after the port opened, whether silence, a lost answer or a lost port, is the
    // device's failure (5).
    case ProblemKind::HandshakeUnanswered:
    case ProblemKind::BlockUnanswered:
    case ProblemKind::DeviceSilent:
    case ProblemKind::PortLost:  // the device hung up or went away
        return DeviceFailed;
    // The wire trace is a file the command writes, so not being able to write it is bad input like
    // any other written file.
    case ProblemKind::TraceNotWritable:
        return BadInput;
    case ProblemKind::TransferCancelled:
        // Only a signal cancels a transfer of the command line, and the
        // signal's number gives the status (interruptedStatus).
        return Failed;
    }
    // Reached only for a ProblemKind value no case names, such as a number cast to the enum.
    return Failed;
}

CommandOutcome failedWith(const Problem& problem)
{
    // The status comes from the kind alone, and the sentence comes from problemMessage.
    return {exitStatusOf(problem.kind), problemMessage(problem)};
}

}  // namespace toolbox
