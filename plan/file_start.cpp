#include "file_start.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "plan/input_file.h"

namespace toolbox {

FileStart readFileStart(const std::filesystem::path& path, std::size_t count)
{
    const std::string name = path.filename().string();
    // Only a regular file: a pipe would keep the reading waiting.
    if (const auto refusal = refuseInputFile(path); refusal && refusal->problem == InputFileProblem::NotRegular)
        return {FileStartStatus::Unreadable, {}, "cannot read " + path.string() + ": " + refusal->reason};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        if (error == ENOENT)
            return {FileStartStatus::Missing, {}, name + " missing"};
        return {FileStartStatus::Unreadable, {}, "cannot read " + path.string() + ": " + std::strerror(error)};
    }
    std::vector<std::uint8_t> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (file.bad())
        return {FileStartStatus::Unreadable, {}, "cannot read " + path.string() + ": " + std::strerror(errno)};
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() < count) {
        const std::string problem = name + " too short (" + std::to_string(bytes.size()) + " of " +
                                    std::to_string(count) + " bytes)";
        return {FileStartStatus::Short, std::move(bytes), problem};
    }
    return {FileStartStatus::Read, std::move(bytes), {}};
}

}  // namespace toolbox
