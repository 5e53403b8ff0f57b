// SPDX-License-Identifier: GPL-3.0-or-later
// Why something could not be done, as a value: the kind of problem and the
// facts that tell one case from another (the file, the row, the value, the
// system's error, the block). The plain code of the link, the plans and the
// tools returns it and writes no sentence; the windows and the command line
// put it into words (messages/problem_message.h), and the command line takes its
// exit status from the kind alone.
#pragma once

#include <filesystem>
#include <string>

#include "problem/problem_kind.h"

namespace toolbox {

struct Problem {
    ProblemKind kind{};
    ProblemStage stage = ProblemStage::None;
    std::filesystem::path file;  // the file concerned
    int error = 0;               // the system's errno, when it said why
    // The words of whoever said why, when that was not the system's errno: a
    // library's message ("Invalid XLS format"), a reason made by a lower part.
    std::string reason;
    int row = 0;         // from 1: a plan row, a record's slot
    int column = 0;      // a plan column from 1, a byte within a record from 0
    std::string value;   // a value as it was written or found
    long long count = 0;  // a number the kind speaks of: a size, a count of channels
    long long limit = 0;  // what that number may be, or should be
    int code = 0;         // which case of its kind, as the kind's comment says
    int block = 0;        // a block of a transfer, from 1
    int lastBlock = 0;    // the last of a run of blocks from `block`
};

inline Problem problemOf(ProblemKind kind, std::filesystem::path file = {})
{
    Problem problem;
    problem.kind = kind;
    problem.file = std::move(file);
    return problem;
}

// A problem with one cell of a plan: its row and column, the case of its kind
// and the value found there.
inline Problem cellProblem(ProblemKind kind, int row, int column, int code, std::string value = {})
{
    Problem problem = problemOf(kind);
    problem.row = row;
    problem.column = column;
    problem.code = code;
    problem.value = std::move(value);
    return problem;
}

}  // namespace toolbox
