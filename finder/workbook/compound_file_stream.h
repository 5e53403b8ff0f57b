// SPDX-License-Identifier: GPL-3.0-or-later
// One stream of an OLE2 compound file (the "Workbook" stream of an .xls),
// read whole with libgsf from the file's bytes as read already.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "problem/problem.h"

namespace toolbox::finder {

struct CompoundFileStream {
    std::optional<std::vector<std::uint8_t>> bytes;  // none: no such stream
    // The file cannot be read as a compound file: WorkbookDamaged, without its file.
    std::optional<Problem> problem;
};

CompoundFileStream readCompoundFileStream(std::span<const std::uint8_t> file, const char* streamName);

}  // namespace toolbox::finder
