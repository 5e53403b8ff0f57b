// The files the tools read (plans, workbooks, factory and device image
// files), looked at before they are opened: a folder, a pipe or a device
// would abort, block or never end the reading, and a file far larger than any
// real one would take the memory of a whole-file read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace toolbox {

enum class InputFileProblem {
    Missing,     // no such file
    NotRegular,  // a folder, a pipe, a device, ...
    TooLarge,    // more bytes than the caller allows
};

struct InputFileRefusal {
    InputFileProblem problem;
    // "no such file", "not a regular file", "3000000 bytes, more than the
    // 1048576 a plan file can take": the caller names the file.
    std::string reason;
};

constexpr std::uintmax_t NoSizeLimit = UINTMAX_MAX;

// Whether `path` (after symbolic links) is a regular file of at most
// `maxBytes`, asked of the file system without opening it; `whatFor` names
// the kind of file in the reason ("a plan file").
std::optional<InputFileRefusal> refuseInputFile(const std::filesystem::path& path,
                                                std::uintmax_t maxBytes = NoSizeLimit, const std::string& whatFor = {});

}  // namespace toolbox
