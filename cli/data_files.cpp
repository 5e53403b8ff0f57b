// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_files.h"

#include "app/data_folders.h"

namespace toolbox {

// A named path is returned as it is, unchecked. Otherwise the tool's data folders are searched,
// and when none holds the file, the path stays empty and `missing` says why.
DataFile dataFile(const std::filesystem::path& given, const std::string& toolName, const std::string& fileName)
{
    if (!given.empty())
        return {given, std::nullopt};
    const DataFolders folders = dataFoldersOf(toolName);
    if (const auto folder = folders.holding(fileName))
        return {*folder / fileName, std::nullopt};
    return {{}, folders.missing(fileName)};
}

}  // namespace toolbox
