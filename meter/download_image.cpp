// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

namespace toolbox::meter {

Result<> prepareMeterImage(MeterPlan& plan, const std::optional<std::filesystem::path>& planFile,
                           const FactoryImageFile& factoryFile, Image& image)
{
    // A load that fails returns before any build. Without a file, the grid as it stands is built.
    if (planFile) {
        if (Result<> loaded = plan.loadTextFile(*planFile); !loaded)
            return loaded;
    }
    return plan.buildImage(factoryFile, image);
}

}  // namespace toolbox::meter
