#include "input_file.h"

namespace toolbox {

std::optional<InputFileRefusal> refuseInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                const std::string& whatFor)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Where the file system cannot say (no permission), opening it will.
    if (status.type() == std::filesystem::file_type::none)
        return std::nullopt;
    if (!std::filesystem::exists(status))
        return InputFileRefusal{InputFileProblem::Missing, "no such file"};
    if (!std::filesystem::is_regular_file(status))
        return InputFileRefusal{InputFileProblem::NotRegular, "not a regular file"};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes)
        return InputFileRefusal{InputFileProblem::TooLarge, std::to_string(size) + " bytes, more than the " +
                                                                std::to_string(maxBytes) + " " + whatFor +
                                                                " can take"};
    return std::nullopt;
}

}  // namespace toolbox
