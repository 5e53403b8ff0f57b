// SPDX-License-Identifier: GPL-3.0-or-later
#include "problem_message.h"

#include "app/meter_problem_message.h"
#include "port_problem_message.h"

namespace toolbox {

std::string problemMessage(const Problem& problem)
{
    switch (problem.kind) {
    // Files read and written.
    // -- end of the files' kinds

    // Plans both tools share.
    // -- end of the shared plans' kinds

    // The meter.
    case ProblemKind::MeterPlanFileUnreadable:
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
    case ProblemKind::MeterFileNotWritten:
    case ProblemKind::MeterFactoryFileUnusable:
    case ProblemKind::MeterRestoreFactoryFileUnusable:
    case ProblemKind::MeterDumpFileNotWritable:
    case ProblemKind::MeterDumpFileNotWritten:
        return meterProblemMessage(problem);
    // -- end of the meter's kinds

    // The finder and its workbook reader.
    // -- end of the finder's kinds

    // The port and the device.
    case ProblemKind::NotAPort:
    case ProblemKind::PortInUse:
    case ProblemKind::PortNotOpened:
    case ProblemKind::HandshakeUnanswered:
    case ProblemKind::BlockUnanswered:
    case ProblemKind::DeviceSilent:
    case ProblemKind::PortLost:
    case ProblemKind::TransferCancelled:
        return portProblemMessage(problem);
    // -- end of the port's and device's kinds
    }
    return {};
}

}  // namespace toolbox
