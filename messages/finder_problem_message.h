// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the finder's problems and its workbook reader's.
#pragma once

#include <string>

#include "problem/problem.h"

namespace toolbox {

std::string planTooManyEntriesMessage(const Problem& problem);
std::string planCellRefusedMessage(const Problem& problem);
std::string recordFrequencyTooHighMessage(const Problem& problem);
std::string downloadWorkbookMissingMessage(const Problem& problem);
std::string downloadWorkbookAmbiguousMessage(const Problem& problem);
std::string workbookNotOpenedMessage(const Problem& problem);
std::string notAWorkbookMessage(const Problem& problem);
std::string workbookFileUnreadableMessage(const Problem& problem);
std::string workbookDamagedMessage(const Problem& problem);
std::string workbookWithoutPlanSheetMessage(const Problem& problem);
std::string workbookCellWithoutValueMessage(const Problem& problem);
std::string workbookLayoutUnreadableMessage(const Problem& problem);
std::string workbookReaderFailedMessage(const Problem& problem);
// A question's reason without its row: "frequency 11494 with LO 10600 gives
// an intermediate frequency of 894 MHz, outside 950..2150".
std::string finderQuestionReason(const Problem& problem);

}  // namespace toolbox
