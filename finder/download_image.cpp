// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_image.h"

#include "finder/plan_records.h"

namespace toolbox::finder {

// Records are built first, so a frequency fault from planRecordBytes stops before either file is
// written, and a failed Plan.bin write leaves the device image untouched.
Result<> prepareFinderImage(const FinderPlan& plan, const std::filesystem::path& deviceImage, Image& image)
{
    const auto records = planRecordBytes(plan);
    if (!records)
        return records.problem();
    if (auto written = writeRecordFile(*records, deviceImage.parent_path() / PlanBinFileName); !written)
        return written;
    return patchDeviceImage(*records, deviceImage, image);
}

}  // namespace toolbox::finder
