// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_image.h"

#include <span>

#include "app/problem_message.h"
#include "plan/file_in_place.h"

namespace toolbox::meter {

std::optional<std::string> saveImageFile(const Image& image, const std::filesystem::path& directory)
{
    if (const Result<> written = writeInPlace(directory / SavedImageFileName, std::span(image).first(SavedImageBytes));
        !written)
        return problemMessage(written.problem());
    return std::nullopt;
}

}  // namespace toolbox::meter
