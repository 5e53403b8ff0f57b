// SPDX-License-Identifier: GPL-3.0-or-later
// make-demo-factory-image [--finder] OUT: writes a synthetic image file for
// trying a tool with devsim when no real one is at hand: the meter's factory
// image file "Tv3ovl.dll" (128-byte header, 64000 stored image bytes) or, with
// --finder, the finder's device image "qkovl.dat" (64000 bytes). Either is
// recognisably fake: it starts with "SYNTHETIC DEMO IMAGE", and the meter
// file's version bytes read DE 40 00 00 00 01. It goes only where it is told,
// never beside a tool by itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t HeaderSize = 128;
constexpr std::size_t ImageSize = 64000;
constexpr std::size_t VersionOffset = 33;
constexpr std::array<std::uint8_t, 6> DemoVersion{0xDE, 0x40, 0x00, 0x00, 0x00, 0x01};
constexpr std::string_view Marker = "SYNTHETIC DEMO IMAGE";

// Bytes that vary within a block and from block to block, after `header` bytes.
std::vector<std::uint8_t> demoImage(std::size_t header)
{
    std::vector<std::uint8_t> bytes(header + ImageSize, 0);
    for (std::size_t o = 0; o < ImageSize; ++o)
        bytes[header + o] = static_cast<std::uint8_t>(o * 13 + o / 128);
    std::copy(Marker.begin(), Marker.end(), bytes.begin());
    return bytes;
}

std::vector<std::uint8_t> meterFactoryFile()
{
    std::vector<std::uint8_t> bytes = demoImage(HeaderSize);
    std::fill(bytes.begin() + Marker.size(), bytes.begin() + HeaderSize, 0);
    std::copy(DemoVersion.begin(), DemoVersion.end(), bytes.begin() + VersionOffset);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr const char* Usage = "usage: make-demo-factory-image [--finder] OUT\n"
                                  "Writes a synthetic meter factory image file (Tv3ovl.dll), or with --finder a "
                                  "synthetic finder device image (qkovl.dat), to OUT.\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const bool finder = argc == 3 && std::string_view(argv[1]) == "--finder";
    // A name starting with "-" is an option this program does not know,
    // never a file to write.
    if ((argc != 2 && !finder) || std::string_view(argv[argc - 1]).starts_with("-")) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const char* out = argv[argc - 1];
    const std::vector<std::uint8_t> bytes = finder ? demoImage(0) : meterFactoryFile();
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-demo-factory-image: cannot write %s\n", out);
        return 1;
    }
    std::printf("make-demo-factory-image: wrote %zu bytes to %s\n", bytes.size(), out);
    return 0;
}
