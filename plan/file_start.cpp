// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_start.h"

#include "plan/input_file.h"

namespace toolbox {

FileStart readFileStart(const std::filesystem::path& path, std::size_t count)
{
    const std::string name = path.filename().string();
    InputFileBytes file = readInputFileStart(path, count);
    if (file.refusal && file.refusal->problem == InputFileProblem::Missing)
        return {FileStartStatus::Missing, {}, name + " missing"};
    if (file.refusal)
        return {FileStartStatus::Unreadable, {}, "cannot read " + path.string() + ": " + file.refusal->reason};
    if (file.bytes.size() < count) {
        const std::string problem = name + " too short (" + std::to_string(file.bytes.size()) + " of " +
                                    std::to_string(count) + " bytes)";
        return {FileStartStatus::Short, std::move(file.bytes), problem};
    }
    return {FileStartStatus::Read, std::move(file.bytes), {}};
}

}  // namespace toolbox
