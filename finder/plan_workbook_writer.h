// SPDX-License-Identifier: GPL-3.0-or-later
// Writing plan channels as the finder's plan workbook (.xlsx): sheet
// "Sheet1", titles in row 1, one entry a row from row 2 with its number in
// column A and columns B..H as the import reads them, numbers as number cells.
#pragma once

#include <filesystem>
#include <span>

#include "plan/plan_channel.h"
#include "problem/result.h"

namespace toolbox::finder {

// Creates or replaces the workbook; the problem says why it could not be written.
Result<> writePlanWorkbook(const std::filesystem::path& path, std::span<const PlanChannel> channels);

}  // namespace toolbox::finder
