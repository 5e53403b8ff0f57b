// SPDX-License-Identifier: GPL-3.0-or-later
// The image file loaders: any bytes as the meter's factory image file, and as
// the finder's device image file with records patched into it.
#include <memory>

#include "finder/plan_records.h"
#include "fuzz_files.h"
#include "meter/factory_image_file.h"

using namespace toolbox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto image = std::make_unique<Image>();
    const meter::FactoryImageFile factory(fuzz::writeInput("Tv3ovl.dll", data, size));
    factory.versionReadout();
    static_cast<void>(factory.loadInto(*image, ImageSize));

    // The records take the input's end, the device image file all of it.
    const std::size_t records = size / 2;
    (void)finder::patchDeviceImage(std::span(data + size - records, records),
                                   fuzz::writeInput("qkovl.dat", data, size), *image);
    return 0;
}
