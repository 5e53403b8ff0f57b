// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

namespace toolbox::meter {

std::optional<ImageRefusal> prepareMeterImage(MeterPlan& plan, const std::optional<std::filesystem::path>& planFile,
                                              const FactoryImageFile& factoryFile, Image& PlanImage)
{
    if (planFile) {
        if (auto problem = plan.LoadFile(*planFile))
            return ImageRefusal{std::move(*problem)};
    }
    if (auto problem = plan.ImportPlan(factoryFile, PlanImage))
        return ImageRefusal{std::move(*problem)};
    return std::nullopt;
}

}  // namespace toolbox::meter
