// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

#include "finder/plan_records.h"
#include "finder/workbook_reader.h"

namespace toolbox::finder {

std::optional<ImageRefusal> prepareFinderImage(const WorkbookReader& reader, FinderPlan& plan,
                                               const std::filesystem::path& workbook,
                                               const std::filesystem::path& deviceImage, Image& image,
                                               const ImportProgress& progress)
{
    const std::filesystem::path planBin = deviceImage.parent_path() / PlanBinFileName;
    std::optional<std::string> problem = importPlanWorkbook(reader, workbook, plan, progress);
    if (!problem)
        problem = savePlanRecords(plan, planBin);
    if (!problem)
        problem = patchDeviceImage(planBin, deviceImage, image);
    if (problem)
        return ImageRefusal{std::move(*problem)};
    return std::nullopt;
}

}  // namespace toolbox::finder
