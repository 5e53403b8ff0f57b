// SPDX-License-Identifier: GPL-3.0-or-later
// A download on the simulated line: a scripted device, the virtual clock, an
// image whose blocks can be told apart and a record of what the transfer told.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/transfer_display.h"
#include "block_frame.h"
#include "link/download_protocol.h"
#include "recording_view.h"
#include "scripted_device.h"
#include "sim/sim_serial_line.h"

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

// What the transfer told, in order: "open", "answered", "block N", "closed".
class RecordingEvents : public TransferEvents {
public:
    std::vector<std::string> told;
    std::vector<int> blocks;
    Bytes answers;

    void portOpened() override { told.push_back("open"); }
    void handshakeAnswered() override { told.push_back("answered"); }
    void blockDone(int n) override { blocks.push_back(n); }
    void received(std::span<const std::uint8_t> bytes) override
    {
        answers.insert(answers.end(), bytes.begin(), bytes.end());
    }
    void portClosed() override { told.push_back("closed"); }
};

inline const PortChoice Com1{"COM1", "/dev/ttyS0", ""};

struct LineFixture {
    ScriptedDevice device;
    SimClock clock;
    SimSerialLine line{clock, &device};
    RecordingEvents events;
    std::unique_ptr<Image> image = sampleImage();

    LineFixture()
    {
        device.clock = &clock;
        device.handshakeReply = sampleReply();
    }

    TransferReport run(const TransferSettings& settings)
    {
        return runTransfer(line, Com1, *image, settings, events);
    }
};

// A tool's transfer on the simulated line, shown as the windows and the
// console show it.
struct ShownTransferFixture : LineFixture {
    RecordingView view;

    // Runs `send` (a tool's transfer on `line` through COM1) and shows it in
    // the words of `profile`.
    template <typename Send>
    auto show(const TransferProfile& profile, Send send)
    {
        TransferDisplay display(view, profile.texts, Com1, profile.settings.blockCount);
        auto result = send(display);
        if constexpr (std::is_same_v<decltype(result), DownloadResult>)
            display.finish(result.report);
        else
            display.finish(result);
        return result;
    }
    // The profile's own transfer of `image`.
    TransferReport show(const TransferProfile& profile)
    {
        return show(profile, [&](TransferEvents& shown) {
            return runTransfer(line, Com1, *image, profile.settings, shown);
        });
    }
};

}  // namespace toolbox::testing
