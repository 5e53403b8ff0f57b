// SPDX-License-Identifier: GPL-3.0-or-later
#include "problem_message.h"

#include "app/port_problem_message.h"
#include "messages/file_problem_message.h"
#include "messages/finder_problem_message.h"
#include "messages/meter_problem_message.h"

namespace toolbox {

namespace {

// What the sentence says first of what the program was doing.
std::string stageText(ProblemStage stage)
{
    // The lead naming what the program was doing. None, and any stage outside these cases, add
    // nothing.
    switch (stage) {
    case ProblemStage::None:
        return {};
    case ProblemStage::BeforeSending:
        return "Not sent: ";
    case ProblemStage::AfterDownload:
        return "Download complete, but ";
    case ProblemStage::PreparingRestore:
        return "Cannot restore: ";
    case ProblemStage::BuildingDeviceImage:
        return "Cannot build the device image: ";
    }
    return {};
}

// The problem's own words.
std::string kindText(const Problem& problem)
{
    // Passes each kind to the family function that words it; each of those switches on the kind
    // again. Only the finder's question is given its row here, because finderQuestionReason leaves
    // it out. A kind outside every case gives an empty string.
    switch (problem.kind) {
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
        return fileProblemText(problem);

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
        return sharedPlanProblemText(problem);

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
        return meterProblemMessage(problem);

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
    case ProblemKind::FinderFrequencyQuestioned:
        // The row comes first, as in the meter's findings: "Row N: frequency ...".
        return "Row " + std::to_string(problem.row) + ": " + finderQuestionReason(problem);

    // The port and the device.
    case ProblemKind::NotAPort:
    case ProblemKind::PortInUse:
    case ProblemKind::PortNotOpened:
    case ProblemKind::HandshakeUnanswered:
    case ProblemKind::BlockUnanswered:
    case ProblemKind::DeviceSilent:
    case ProblemKind::PortLost:
    case ProblemKind::TransferCancelled:
    case ProblemKind::TraceNotWritable:
        return portProblemMessage(problem);
    }
    return {};
}

}  // namespace

std::string problemMessage(const Problem& problem)
{
    // The stage's lead comes first, so a kind's own words can continue it. AfterDownload with an
    // unwritten file reads "Download complete, but cannot write /x/Plan.txt: No space left on
    // device; the earlier Plan.txt is kept".
    return stageText(problem.stage) + kindText(problem);
}

// One sentence for each problem, in the problems' order; a problem with no words still gives an
// empty line.
std::vector<std::string> problemLines(const std::vector<Problem>& problems)
{
    std::vector<std::string> lines;
    for (const Problem& problem : problems)
        lines.push_back(problemMessage(problem));
    return lines;
}

}  // namespace toolbox
