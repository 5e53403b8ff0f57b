// SPDX-License-Identifier: GPL-3.0-or-later
#include "helper_programs.h"

#include <QCoreApplication>
#include <system_error>

namespace toolbox {

std::filesystem::path helperProgramOf(const std::filesystem::path& programFolder, const std::string& name)
{
    const std::filesystem::path beside = programFolder / name;
    std::error_code error;
    if (std::filesystem::exists(beside, error))
        return beside;
    // The install rules put the helpers there, relative to the programs'
    // folder, whatever the prefix.
    return (programFolder / TOOLBOX_HELPERS_FROM_PROGRAMS / name).lexically_normal();
}

std::filesystem::path workbookReaderProgram()
{
    return helperProgramOf(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()),
                           WorkbookReaderProgramName);
}

}  // namespace toolbox
