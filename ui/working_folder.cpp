// SPDX-License-Identifier: GPL-3.0-or-later
#include "working_folder.h"

namespace toolbox {

WorkingFolder workingFolderFor(const std::string& fileName)
{
    std::error_code error;
    // The error_code overload reports a missing folder instead of throwing.
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error) {
        Problem problem = problemOf(ProblemKind::WorkingFolderGone);
        problem.value = fileName;
        problem.error = error.value();
        // The path stays empty whenever a problem is returned.
        return {{}, problem};
    }
    return {std::move(path), std::nullopt};
}

}  // namespace toolbox
