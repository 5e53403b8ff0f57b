#include "plan_image.h"

#include <span>

#include "link/file_in_place.h"

namespace toolbox {

std::optional<std::string> SaveBin(const Image& PlanImage, const std::filesystem::path& directory)
{
    return writeInPlace(directory / SaveBinFileName, std::span(PlanImage).first(SaveBinBytes));
}

}  // namespace toolbox
