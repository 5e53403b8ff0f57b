// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

#include "finder/plan_records.h"

namespace toolbox::finder {

std::optional<ImageRefusal> prepareFinderImage(const FinderPlan& plan, const std::filesystem::path& deviceImage,
                                               Image& image)
{
    const PlanRecordBytes records = planRecordBytes(plan);
    std::optional<std::string> problem = records.fault;
    if (!problem)
        problem = writeRecordFile(records.bytes, deviceImage.parent_path() / PlanBinFileName);
    if (!problem)
        problem = patchDeviceImage(records.bytes, deviceImage, image);
    if (problem)
        return ImageRefusal{std::move(*problem)};
    return std::nullopt;
}

}  // namespace toolbox::finder
