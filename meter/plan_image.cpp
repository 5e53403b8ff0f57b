// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_image.h"

#include <span>

#include "plan/file_in_place.h"

namespace toolbox::meter {

Result<> saveImageFile(const Image& image, const std::filesystem::path& directory)
{
    const std::filesystem::path path = directory / SavedImageFileName;
    if (const auto failure = writeInPlace(path, std::span(image).first(SavedImageBytes))) {
        Problem notWritten = problemOf(ProblemKind::MeterFileNotWritten, path);
        notWritten.reason = *failure;  // plan/'s sentence, until it gives the facts
        return notWritten;
    }
    return done();
}

}  // namespace toolbox::meter
