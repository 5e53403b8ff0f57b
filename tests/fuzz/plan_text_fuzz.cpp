// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's text plan reader with the checks and the build that follow a
// "Load File": any bytes end in a grid or a message, and any grid in an image
// or a refusal.
#include <memory>
#include <string>

#include "fuzz_files.h"
#include "meter/factory_image_file.h"
#include "meter/meter_plan.h"
#include "meter/plan_judgement.h"
#include "meter/plan_text_file.h"

using namespace toolbox;
using namespace toolbox::meter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path factory = [] {
        const std::string zeros(FactoryImageFile::FileSize, '\0');
        return fuzz::writeInput("Tv3ovl.dll", reinterpret_cast<const std::uint8_t*>(zeros.data()), zeros.size());
    }();
    if (size > MaxPlanFileBytes)
        return -1;  // refused before reading
    Result<PlanTextRead> read = readPlanText(std::string(reinterpret_cast<const char*>(data), size), "plan.txt");
    if (!read)
        return 0;
    judgePlan(read->grid);
    auto plan = std::make_unique<MeterPlan>();
    plan->grid = std::move(read->grid);
    plan->channelCount = read->channelCount;
    auto image = std::make_unique<Image>();
    static_cast<void>(plan->buildImage(FactoryImageFile(factory), *image));
    return 0;
}
