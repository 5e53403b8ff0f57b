// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_in_place.h"

#include <algorithm>

#include "plan/file_replacement.h"
#include "plan/input_file.h"

namespace toolbox {

std::optional<std::string> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                        std::uintmax_t offset)
{
    InputFileBytes earlier = readInputFile(path, MaxInPlaceFileBytes, "a data file written in place");
    const bool isNew = earlier.refusal && earlier.refusal->problem == InputFileProblem::Missing;
    // A link or pipe is left to the writer's own refusal; an earlier file that
    // cannot be read whole cannot be kept whole either.
    if (earlier.refusal && !isNew && earlier.refusal->problem != InputFileProblem::NotRegular)
        return describe({path, "the earlier file cannot be read: " + earlier.refusal->reason, true});
    std::vector<std::uint8_t> content = std::move(earlier.bytes);
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    if (content.size() < end)
        content.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
    if (const auto failure = replaceFile(path, content))
        return describe(*failure);
    return std::nullopt;
}

}  // namespace toolbox
