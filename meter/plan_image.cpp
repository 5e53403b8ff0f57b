// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_image.h"

#include <span>

#include "plan/file_in_place.h"

namespace toolbox::meter {

Result<> saveImageFile(const Image& image, const std::filesystem::path& directory)
{
    // std::span(image).first views the leading SavedImageBytes bytes of the image, which
    // writeInPlace writes under that name in directory.
    return writeInPlace(directory / SavedImageFileName, std::span(image).first(SavedImageBytes));
}

}  // namespace toolbox::meter
