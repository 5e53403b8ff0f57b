// SPDX-License-Identifier: GPL-3.0-or-later
#include "problem_message.h"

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
