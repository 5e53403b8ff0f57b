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

namespace {

// The meter's records are low byte first.
StoredChannel cSourceChannel(const std::array<std::uint8_t, ChannelRecordSize + 1>& f)
{
    StoredChannel channel;
    channel.position = f[1] + 256u * f[2];
    channel.hemisphere = f[3];
    std::copy(f.begin() + 4, f.begin() + 24, channel.name.begin());
    channel.frequency = f[26] + 256u * f[27];
    channel.polarisation = f[28];
    channel.symbolRate = f[29] + 256u * f[30];
    channel.lo = f[31] + 256u * f[32];
    return channel;
}

}  // namespace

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

    auto table = std::make_unique<PlanRecordTable>(records);
    for (int row = 1; row <= check.channels; ++row) {
        if (const Result<> converted = convertChannelRow(grid, row, *table); !converted)
            return converted;
    }

    // The count is what was converted: an empty row inside the plan must not
    // make the meter read zero or stale records.
    const int channels = check.channels;
    auto slots = built->begin() + ChannelTableOffset;
    std::fill(slots, slots + ChannelSlots * ChannelRecordSize, 0);
    for (int j = 1; j <= channels; ++j)
        std::copy((*table)[j].begin() + 1, (*table)[j].end(), slots + (j - 1) * ChannelRecordSize);
    (*built)[CountFieldOffset] = static_cast<std::uint8_t>(channels / 256);
    (*built)[CountFieldOffset + 1] = static_cast<std::uint8_t>(channels % 256);

    records = *table;
    builtRowEnd = channels + 1;
    image = *built;
    return done();
}

Result<> MeterPlan::saveCSource(const FactoryImageFile& factoryFile, Image& image,
                               const std::filesystem::path& directory)
{
    if (const Result<> built = buildImage(factoryFile, image); !built)
        return built;
    std::vector<StoredChannel> channels;
    for (int row = 1; row < builtRowEnd; ++row)
        channels.push_back(cSourceChannel(records[row]));
    return writeCSourceFile(directory / CSourceFileName, channels);
}

}  // namespace toolbox::meter
