// SPDX-License-Identifier: GPL-3.0-or-later
#include "working_folder.h"

namespace toolbox {

WorkingFolder workingFolderFor(const std::string& fileName)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error)
        return {{}, "Cannot write " + fileName + ": the working folder is gone (" + error.message() + ")"};
    return {std::move(path), std::nullopt};
}

}  // namespace toolbox
