// SPDX-License-Identifier: GPL-3.0-or-later
// The meter tool's channel plan as a whole: the editor's grid, the channels
// converted from it and the image built from both, with the operations that
// move the plan between them.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "plan/handshake_answer.h"
#include "meter/channel_record.h"
#include "meter/factory_image_file.h"
#include "meter/plan_grid.h"
#include "problem/result.h"

namespace toolbox::meter {

constexpr const char* CSourceFileName = "PagePlan.C";

class MeterPlan {
public:
    PlanGrid grid;
    std::vector<StoredChannel> builtChannels;  // the channels of the last build, in row order
    int channelCount = 0;                      // channel lines of the last loaded file

    // "Load File": the text plan file replaces the grid and sets channelCount.
    // On failure nothing changes.
    Result<> loadTextFile(const std::filesystem::path& path,
                          const std::function<void(int)>& progress = {});

    // Builds the plan image: converts entry rows up to the first empty
    // Longitude cell (the end of the grid reads as one) into builtChannels,
    // and fills `image` from the factory file, their records and their count.
    // Refuses a plan without channels, with more than the meter's 229, or
    // with a cell no record can hold, and a missing or short factory file;
    // `image` and builtChannels then stay as they were. The grid is left as it
    // was: a build adds no row that a later save would write.
    Result<> buildImage(const FactoryImageFile& factoryFile, Image& image);

    // "Save as": builds the image again and writes its channels as C source
    // to "PagePlan.C" in `directory`.
    Result<> saveCSource(const FactoryImageFile& factoryFile, Image& image, const std::filesystem::path& directory);
};

}  // namespace toolbox::meter
