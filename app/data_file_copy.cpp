// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file_copy.h"

#include <system_error>

#include "plan/file_replacement.h"
#include "plan/input_file.h"

namespace toolbox {

Result<> copyDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::uintmax_t minimumSize, std::uintmax_t maximumSize)
{
    // Reads the whole source into memory, with maximumSize passed on to readInputFile, so the size
    // check below and the final write both work on the very same bytes.
    const Result<std::vector<std::uint8_t>> read = readInputFile(source, maximumSize, FileRole::DataFile);
    if (!read)
        return read.problem();
    // Checked before any folder is made, so a short source leaves the disk untouched; count and
    // limit then carry, say, 100 bytes read against a minimum of 64128.
    if (read->size() < minimumSize) {
        Problem problem = problemOf(ProblemKind::CopySourceTooShort, source);
        problem.count = static_cast<long long>(read->size());
        problem.limit = static_cast<long long>(minimumSize);
        return problem;
    }
    std::error_code error;
    // An existing folder is no error for create_directories, so only a real failure reaches the
    // problem below, with its error number.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        Problem problem = problemOf(ProblemKind::FolderNotMade, target.parent_path());
        problem.error = error.value();
        return problem;
    }
    return replaceFile(target, *read);
}

}  // namespace toolbox
