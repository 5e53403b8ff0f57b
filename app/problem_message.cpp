// SPDX-License-Identifier: GPL-3.0-or-later
#include "problem_message.h"

#include "file_problem_message.h"

namespace toolbox {

std::string problemMessage(const Problem& problem)
{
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
    // -- end of the files' kinds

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
    // -- end of the shared plans' kinds

    // The meter.
    // -- end of the meter's kinds

    // The finder and its workbook reader.
    // -- end of the finder's kinds

    // The port and the device.
    // -- end of the port's and device's kinds
    }
    return {};
}

}  // namespace toolbox
