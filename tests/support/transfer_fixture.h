// SPDX-License-Identifier: GPL-3.0-or-later
// A transfer on the simulated platform with an image whose blocks can be
// told apart, and the frames those blocks must make on the line.
#pragma once

#include <memory>
#include <span>

#include "block_frame.h"
#include "link_fixture.h"

namespace toolbox::testing {

// Block 1 is zero but for its last byte 0x01 (hand-worked CRC 0x1021), block 2
// is all zero (CRC 0); the rest carries a pattern that differs block to block.
inline std::unique_ptr<Image> sampleImage()
{
    auto image = std::make_unique<Image>();
    for (int o = 256; o < ImageSize; ++o)
        (*image)[o] = static_cast<std::uint8_t>(o * 31 + o / 128);
    (*image)[127] = 0x01;
    return image;
}

// An image of one byte throughout: shows whether a step touched it.
inline std::unique_ptr<Image> imageOf(std::uint8_t byte)
{
    auto image = std::make_unique<Image>();
    image->fill(byte);
    return image;
}

// An image of a pattern that `seed` shifts.
inline std::unique_ptr<Image> patternImage(int seed)
{
    auto image = std::make_unique<Image>();
    for (int o = 0; o < ImageSize; ++o)
        (*image)[o] = static_cast<std::uint8_t>(o * 7 + seed + o / 128);
    return image;
}

// What block n of `image` must look like on the line.
inline Bytes expectedFrame(const Image& image, int n)
{
    return blockFrame(static_cast<std::uint8_t>(n % 256), std::span(image).subspan((n - 1) * 128, 128));
}

struct TransferFixture : LinkFixture {
    std::unique_ptr<Image> image = sampleImage();
};

}  // namespace toolbox::testing
