// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_folders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <system_error>

namespace toolbox {

std::optional<std::filesystem::path> DataFolders::holding(const std::string& fileName) const
{
    // The program's folder is tried first, so a file beside the program wins over one in the
    // user's folder; an error from is_regular_file counts as not held.
    for (const std::filesystem::path& folder : {program, user}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / fileName, error))
            return folder;
    }
    return std::nullopt;
}

Problem DataFolders::missing(const std::string& fileName) const
{
    // The problem names the file where it would sit beside the program and carries the user's
    // folder in value, so its message can point to both places.
    Problem problem = problemOf(ProblemKind::DataFileMissing, program / fileName);
    problem.value = user.string();
    return problem;
}

DataFolders dataFoldersOf(const std::string& toolName)
{
    // Qt's UTF-16 text goes straight into the path, without passing through an 8-bit string first.
    const auto path = [](const QString& text) { return std::filesystem::path(text.toStdU16String()); };
    return {path(QCoreApplication::applicationDirPath()),
            path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / toolName};
}

}  // namespace toolbox
