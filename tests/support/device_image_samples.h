// SPDX-License-Identifier: GPL-3.0-or-later
// Device images holding plans worked out by hand, for the tests that read
// plans back from images: the meter's records (the sample plan's three and
// one of the largest values each field holds) in each meter kind of file, and
// the finder's records in qkovl.dat and Plan.bin.
#pragma once

#include <algorithm>
#include <cstdint>

#include "byte_text.h"
#include "sample_meter_plan.h"

namespace toolbox::testing {

// 3276.7 W "Hot-Bird 13.0/b 9xyz" (20 characters) 65535 V ON 65535 65535.
inline const Bytes LargestMeterRecord = {
    0xFF, 0x7F, 0x57,
    0x48, 0x6F, 0x74, 0x2D, 0x42, 0x69, 0x72, 0x64, 0x20, 0x31,
    0x33, 0x2E, 0x30, 0x2F, 0x62, 0x20, 0x39, 0x78, 0x79, 0x7A,
    0xFF, 0xFF, 0xFF, 0xFF, 0x56, 0xFF, 0xFF, 0xFF, 0xFF,
};

// The sample plan's records and the largest one: four channels.
inline Bytes meterRecords()
{
    return SampleRecords + LargestMeterRecord;
}

// The four channels as "Save" writes them.
inline const std::string MeterRecordsPlanText = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
                                                "1,19.2,E,SAT A1,11494,H,OFF,27500,9750 \r\n"
                                                "2,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600 \r\n"
                                                "3,30.0,W,Hispasat 1C,12000,H,OFF,27500,10750 \r\n"
                                                "4,3276.7,W,Hot-Bird 13.0/b 9xyz,65535,V,ON,65535,65535 ";

// A factory image file whose image is `image`: the sample file's header,
// then each image byte stored transformed (the transform is its own inverse).
inline Bytes factoryFileOf(const Bytes& image)
{
    Bytes file = sampleFactoryFile();
    std::transform(image.begin(), image.end(), file.begin() + 128, fromStored);
    return file;
}

// The meter's files of each kind holding `records` with the count `count`.
inline Bytes meterFactoryFileHolding(const Bytes& records, int count)
{
    return factoryFileOf(planImageOf(records, count));
}
inline Bytes meterSentImageHolding(const Bytes& records, int count)
{
    Bytes image = planImageOf(records, count);
    image.resize(61312);
    return image;
}
inline Bytes meterSavedImageHolding(const Bytes& records, int count)
{
    Bytes image = planImageOf(records, count);
    image.resize(60000);
    return image;
}

// 19.2 E "TEST" 11778 V 27500 9750: position, W/E, name, two zeros, then
// frequency, H/V, symbol rate and LO, each low byte first.
inline const Bytes TestFinderRecord = {
    0xC0, 0x00, 0x45,
    0x54, 0x45, 0x53, 0x54, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x00, 0x00, 0x02, 0x2E, 0x56, 0x6C, 0x6B, 0x16, 0x26,
};

// 3276.7 W "Hot-Bird 13.0/b 9xyz" 32767 (the finder's largest) H 65535 65535.
inline const Bytes LargestFinderRecord = {
    0xFF, 0x7F, 0x57,
    0x48, 0x6F, 0x74, 0x2D, 0x42, 0x69, 0x72, 0x64, 0x20, 0x31,
    0x33, 0x2E, 0x30, 0x2F, 0x62, 0x20, 0x39, 0x78, 0x79, 0x7A,
    0x00, 0x00, 0xFF, 0x7F, 0x48, 0xFF, 0xFF, 0xFF, 0xFF,
};

inline Bytes finderRecords()
{
    return TestFinderRecord + LargestFinderRecord;
}

// A finder device image: bytes that are no records around a plan area that
// holds `records`, then zeros, then, after the empty record, a record no
// plan reaches.
inline Bytes finderImageHolding(const Bytes& records)
{
    Bytes image(64000);
    for (std::size_t o = 0; o < image.size(); ++o)
        image[o] = static_cast<std::uint8_t>(o * 13 + 5);
    std::fill(image.begin() + 1150, image.begin() + 8384, 0);
    std::copy(records.begin(), records.end(), image.begin() + 1150);
    if (records.size() + 64 <= 7232)
        std::copy(TestFinderRecord.begin(), TestFinderRecord.end(), image.begin() + 1150 + records.size() + 32);
    return image;
}

}  // namespace toolbox::testing
