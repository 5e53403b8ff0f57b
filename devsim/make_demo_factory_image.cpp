// make-demo-factory-image OUT: writes a synthetic factory image file for
// trying the meter tool with devsim when no real one is at hand. It is
// recognisably fake: the header starts with "SYNTHETIC DEMO IMAGE" and its
// version bytes read DE 40 00 00 00 01. It goes only where it is told, never
// beside the tool by itself.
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

std::vector<std::uint8_t> demoFile()
{
    std::vector<std::uint8_t> bytes(HeaderSize + ImageSize, 0);
    std::copy(Marker.begin(), Marker.end(), bytes.begin());
    std::copy(DemoVersion.begin(), DemoVersion.end(), bytes.begin() + VersionOffset);
    // Stored bytes that vary within a block and from block to block.
    for (std::size_t o = 0; o < ImageSize; ++o)
        bytes[HeaderSize + o] = static_cast<std::uint8_t>(o * 13 + o / 128);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo-factory-image OUT\n");
        return 2;
    }
    const std::vector<std::uint8_t> bytes = demoFile();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-demo-factory-image: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("make-demo-factory-image: wrote %zu bytes to %s\n", bytes.size(), argv[1]);
    return 0;
}
