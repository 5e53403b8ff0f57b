// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_in_place.h"

#include <algorithm>

#include "plan/file_replacement.h"
#include "plan/input_file.h"

namespace toolbox {

Result<> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::uintmax_t offset)
{
    Result<std::vector<std::uint8_t>> earlier = readInputFile(path, MaxInPlaceFileBytes, FileRole::DataFileInPlace);
    std::vector<std::uint8_t> content;
    if (earlier) {
        content = std::move(*earlier);
    } else if (const Problem& problem = earlier.problem();
               problem.kind == ProblemKind::FileTooLarge || problem.kind == ProblemKind::FileUnreadable) {
        // A link or pipe is left to the writer's own refusal; an earlier file
        // that cannot be read whole cannot be kept whole either.
        Problem unreadable = problem;
        unreadable.kind = ProblemKind::EarlierFileUnreadable;
        return unreadable;
    }
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    if (content.size() < end)
        content.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
    return replaceFile(path, content);
}

}  // namespace toolbox
