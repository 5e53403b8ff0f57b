// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_plan.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "plan/c_source_line.h"
#include "meter/plan_judgement.h"
#include "meter/plan_image.h"
#include "meter/plan_text_file.h"

namespace toolbox::meter {

Result<> MeterPlan::loadTextFile(const std::filesystem::path& path, const std::function<void(int)>& progress)
{
    Result<PlanTextRead> read = readPlanTextFile(path, progress);
    if (!read)
        return read.problem();
    grid = std::move(read->grid);
    // A file of fewer columns still gives the nine columns the editor and
    // the records address.
    if (grid.columnCount() < PlanColumns::Count)
        grid.setColumnCount(PlanColumns::Count);
    channelCount = read->channelCount;
    return done();
}

Result<> MeterPlan::buildImage(const FactoryImageFile& factoryFile, Image& image)
{
    auto built = std::make_unique<Image>();
    if (const Result<> loaded = factoryFile.loadInto(*built, ImageSize); !loaded)
        return loaded;

    // The first of the refusals a check of the plan lists: the plan as a
    // whole, then each row in order.
    const PlanJudgement check = judgePlan(grid);
    if (!check.refusals.empty())
        return check.refusals.front().problem;

    std::vector<StoredChannel> channels;
    for (int row = 1; row <= check.channels; ++row) {
        Result<StoredChannel> converted = channelOfRow(grid, row);
        if (!converted)
            return converted.problem();
        channels.push_back(std::move(converted).value());
    }

    // Every slot after the plan's channels is cleared: an empty row inside
    // the plan must not make the meter read zero or stale records.
    auto slots = built->begin() + ChannelTableOffset;
    std::fill(slots, slots + ChannelSlots * ChannelRecordSize, 0);
    for (const StoredChannel& channel : channels) {
        const ChannelRecord record = encodeChannelRecord(channel);
        slots = std::copy(record.begin(), record.end(), slots);
    }
    const auto count = static_cast<int>(channels.size());
    (*built)[CountFieldOffset] = static_cast<std::uint8_t>(count / 256);
    (*built)[CountFieldOffset + 1] = static_cast<std::uint8_t>(count % 256);

    builtChannels = std::move(channels);
    image = *built;
    return done();
}

Result<> MeterPlan::saveCSource(const FactoryImageFile& factoryFile, Image& image,
                               const std::filesystem::path& directory)
{
    if (const Result<> built = buildImage(factoryFile, image); !built)
        return built;
    return writeCSourceFile(directory / CSourceFileName, builtChannels);
}

}  // namespace toolbox::meter
