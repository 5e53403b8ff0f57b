// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_start.h"

#include "plan/input_file.h"

namespace toolbox {

Result<std::vector<std::uint8_t>> readFileStart(const std::filesystem::path& path, std::size_t count)
{
    Result<std::vector<std::uint8_t>> file = readInputFileStart(path, count);
    // Here the file must exist, so a missing file becomes NeededFileMissing; other read problems
    // pass through unchanged.
    if (!file && file.problem().kind == ProblemKind::FileMissing)
        return problemOf(ProblemKind::NeededFileMissing, path);
    if (!file)
        return file;
    // A shorter file is refused rather than padded: asking 128 bytes of a 40-byte file gives count
    // 40 and limit 128.
    if (file->size() < count) {
        Problem problem = problemOf(ProblemKind::FileTooShort, path);
        problem.count = static_cast<long long>(file->size());
        problem.limit = static_cast<long long>(count);
        return problem;
    }
    return file;
}

}  // namespace toolbox
