// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

namespace toolbox::meter {

std::optional<ImageRefusal> prepareMeterImage(MeterPlan& plan, const std::optional<std::filesystem::path>& planFile,
                                              const FactoryImageFile& factoryFile, Image& image)
{
    if (planFile) {
        if (auto problem = plan.loadTextFile(*planFile))
            return ImageRefusal{std::move(*problem)};
    }
    if (auto problem = plan.buildImage(factoryFile, image))
        return ImageRefusal{std::move(*problem)};
    return std::nullopt;
}

}  // namespace toolbox::meter
