// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_image.h"

#include <span>

#include "plan/file_in_place.h"

namespace toolbox::meter {

std::optional<std::string> SaveBin(const Image& PlanImage, const std::filesystem::path& directory)
{
    return writeInPlace(directory / SaveBinFileName, std::span(PlanImage).first(SaveBinBytes));
}

}  // namespace toolbox::meter
