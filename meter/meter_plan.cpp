// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_plan.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/problem_message.h"
#include "plan/c_source_line.h"
#include "meter/plan_judgement.h"
#include "meter/plan_image.h"
#include "meter/plan_text_file.h"

namespace toolbox::meter {

namespace {

// The meter's records are low byte first; bit 15 of the symbol rate is not
// part of the listing.
CSourceChannel cSourceChannel(const std::array<std::uint8_t, ChannelRecordSize + 1>& f)
{
    CSourceChannel channel;
    channel.position = f[1] + 256u * f[2];
    channel.hemisphere = f[3];
    std::copy(f.begin() + 4, f.begin() + 24, channel.name.begin());
    channel.frequency = f[26] + 256u * f[27];
    channel.polarisation = f[28];
    channel.symbolRate = f[29] + 256u * (f[30] % 128);
    channel.lo = f[31] + 256u * f[32];
    return channel;
}

}  // namespace

std::optional<std::string> MeterPlan::loadTextFile(const std::filesystem::path& path,
                                                   const std::function<void(int)>& progress)
{
    PlanTextRead read = readPlanTextFile(path, progress);
    if (read.message)
        return read.message;
    grid = std::move(read.grid);
    // A file of fewer columns still gives the nine columns the editor and
    // the records address.
    if (grid.columnCount() < PlanColumns::Count)
        grid.setColumnCount(PlanColumns::Count);
    channelCount = read.channelCount;
    return std::nullopt;
}

std::optional<std::string> MeterPlan::buildImage(const FactoryImageFile& factoryFile, Image& image)
{
    auto built = std::make_unique<Image>();
    if (const auto problem = factoryFile.loadInto(*built, ImageSize))
        return problem;

    // The first of the refusals a check of the plan lists: the plan as a
    // whole, then each row in order.
    const PlanJudgement check = judgePlan(grid);
    if (!check.refusals.empty())
        return findingLine(check.refusals.front());

    auto table = std::make_unique<PlanRecordTable>(records);
    for (int row = 1; row <= check.channels; ++row) {
        if (const auto problem = convertChannelRow(grid, row, *table))
            return problem;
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
    return std::nullopt;
}

std::optional<std::string> MeterPlan::saveCSource(const FactoryImageFile& factoryFile, Image& image,
                                                  const std::filesystem::path& directory)
{
    if (const auto problem = buildImage(factoryFile, image))
        return problem;
    std::vector<CSourceChannel> channels;
    for (int row = 1; row < builtRowEnd; ++row)
        channels.push_back(cSourceChannel(records[row]));
    if (const Result<> written = writeCSourceFile(directory / CSourceFileName, channels); !written)
        return problemMessage(written.problem());
    return std::nullopt;
}

}  // namespace toolbox::meter
