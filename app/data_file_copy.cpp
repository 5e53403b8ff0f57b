// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file_copy.h"

#include <system_error>

#include "plan/file_replacement.h"
#include "plan/input_file.h"

namespace toolbox {

std::optional<std::string> copyDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                        std::uintmax_t minimumSize, std::uintmax_t maximumSize)
{
    const InputFileBytes read = readInputFile(source, maximumSize, "a data file");
    if (read.refusal)
        return "cannot read " + source.string() + ": " + read.refusal->reason;
    if (read.bytes.size() < minimumSize) {
        return source.string() + " too short (" + std::to_string(read.bytes.size()) + " of " +
               std::to_string(minimumSize) + " bytes)";
    }
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return "cannot make the folder " + target.parent_path().string() + ": " + error.message();
    if (const auto failure = replaceFile(target, read.bytes))
        return describe(*failure);
    return std::nullopt;
}

}  // namespace toolbox
