// SPDX-License-Identifier: GPL-3.0-or-later
// A small meter plan worked out by hand, for the tests that run the meter
// window's "Load File" and "Start": its text plan file, the channel records it
// must give, a factory image file and the plan image the two make together.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "plan/handshake_answer.h"

namespace toolbox::testing {

// The stored factory byte to the image byte: complement, then swap the halves.
constexpr std::uint8_t fromStored(std::uint8_t stored)
{
    const auto c = static_cast<std::uint8_t>(~stored);
    return static_cast<std::uint8_t>((c & 0x0F) << 4 | c >> 4);
}
static_assert(fromStored(0xA5) == 0xA5 && fromStored(0x00) == 0xFF && fromStored(0x0F) == 0x0F &&
              fromStored(0x12) == 0xDE);

// A new plan saved untouched: the header line alone, with its space after
// the last field and no line break; the 39 empty rows are not written.
inline const std::string UntouchedPlanText = "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO ";

// The same plan as saves before wrote it: the header line, then 39 numbered
// rows of empty cells.
inline const std::string UntouchedPlanTextOfOldSaves =
    "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO \r\n"
    "1,,,,,,,, \r\n2,,,,,,,, \r\n3,,,,,,,, \r\n4,,,,,,,, \r\n5,,,,,,,, \r\n"
    "6,,,,,,,, \r\n7,,,,,,,, \r\n8,,,,,,,, \r\n9,,,,,,,, \r\n10,,,,,,,, \r\n"
    "11,,,,,,,, \r\n12,,,,,,,, \r\n13,,,,,,,, \r\n14,,,,,,,, \r\n15,,,,,,,, \r\n"
    "16,,,,,,,, \r\n17,,,,,,,, \r\n18,,,,,,,, \r\n19,,,,,,,, \r\n20,,,,,,,, \r\n"
    "21,,,,,,,, \r\n22,,,,,,,, \r\n23,,,,,,,, \r\n24,,,,,,,, \r\n25,,,,,,,, \r\n"
    "26,,,,,,,, \r\n27,,,,,,,, \r\n28,,,,,,,, \r\n29,,,,,,,, \r\n30,,,,,,,, \r\n"
    "31,,,,,,,, \r\n32,,,,,,,, \r\n33,,,,,,,, \r\n34,,,,,,,, \r\n35,,,,,,,, \r\n"
    "36,,,,,,,, \r\n37,,,,,,,, \r\n38,,,,,,,, \r\n39,,,,,,,, ";

// Three channels under the editor's header line.
inline const std::string SamplePlanText =
    "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO\r\n"
    "1,19.2,E,SAT A1,11494,H,OFF,27500,9750\r\n"
    "2,13.0,E,HOT BIRD 13C,11723,V,ON,29900,10600\r\n"
    "3,30.0,W,Hispasat 1C,12000,H,OFF,27500,10750\r\n";
constexpr int SampleChannels = 3;

// Their records: position in tenths, hemisphere, name padded to 20, 0xFF,
// tone, frequency, polarisation, symbol rate, LO; words low byte first.
inline const Bytes SampleRecords = {
    // 19.2 E "SAT A1" 11494 H OFF 27500 9750
    0xC0, 0x00, 0x45,
    0x53, 0x41, 0x54, 0x20, 0x41, 0x31, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0xFF, 0x00, 0xE6, 0x2C, 0x48, 0x6C, 0x6B, 0x16, 0x26,
    // 13.0 E "HOT BIRD 13C" 11723 V ON 29900 10600
    0x82, 0x00, 0x45,
    0x48, 0x4F, 0x54, 0x20, 0x42, 0x49, 0x52, 0x44, 0x20, 0x31,
    0x33, 0x43, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0xFF, 0xFF, 0xCB, 0x2D, 0x56, 0xCC, 0x74, 0x68, 0x29,
    // 30.0 W "Hispasat 1C" 12000 H OFF 27500 10750
    0x2C, 0x01, 0x57,
    0x48, 0x69, 0x73, 0x70, 0x61, 0x73, 0x61, 0x74, 0x20, 0x31,
    0x43, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0xFF, 0x00, 0xE0, 0x2E, 0x48, 0x6C, 0x6B, 0xFE, 0x29,
};

// A factory image file of the real size, 64128 bytes: a header with the
// version bytes 12 05 0A 00 FF 01, then stored bytes that differ within and
// across blocks, so a shifted or missed byte shows.
inline Bytes sampleFactoryFile()
{
    Bytes file(128 + ImageSize, 0xEE);
    const std::uint8_t version[] = {0x12, 0x05, 0x0A, 0x00, 0xFF, 0x01};
    std::copy(std::begin(version), std::end(version), file.begin() + 33);
    for (int o = 0; o < ImageSize; ++o)
        file[128 + o] = static_cast<std::uint8_t>(o * 7 + o / 256);
    return file;
}

// The 64000-byte image a plan of `channels` records builds on the sample
// factory file: the factory bytes, the records at offset 1164, zeros in the
// other slots up to offset 8491, and the count at offset 57342, high byte
// first.
inline Bytes planImageOf(const Bytes& records, int channels)
{
    const Bytes factory = sampleFactoryFile();
    Bytes image(ImageSize);
    for (int o = 0; o < ImageSize; ++o)
        image[o] = fromStored(factory[128 + o]);
    std::fill(image.begin() + 1164, image.begin() + 8492, 0);
    std::copy(records.begin(), records.end(), image.begin() + 1164);
    image[57342] = static_cast<std::uint8_t>(channels >> 8);
    image[57343] = static_cast<std::uint8_t>(channels & 0xFF);
    return image;
}

// The sample plan's image: its three records and the count 00 03.
inline Bytes samplePlanImage()
{
    return planImageOf(SampleRecords, SampleChannels);
}

// What a meter receives of a plan image: offsets 0..61311, with its own 512
// handshake bytes at offset 57344.
inline Bytes meterDownloadOf(Bytes image, const Bytes& reply)
{
    std::copy(reply.begin(), reply.end(), image.begin() + 57344);
    image.resize(61312);
    return image;
}

inline Bytes sampleDownload(const Bytes& reply)
{
    return meterDownloadOf(samplePlanImage(), reply);
}

}  // namespace toolbox::testing
