#include "factory_image_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "link/hex_text.h"

namespace toolbox::meter {

std::uint8_t transformFactoryByte(std::uint8_t byte)
{
    const auto complement = static_cast<std::uint8_t>(255 - byte);
    return static_cast<std::uint8_t>((complement % 16) * 16 + complement / 16);
}

namespace {

// The first `count` bytes of the file, or fewer when it is shorter; nullopt
// when it cannot be opened.
std::optional<std::vector<std::uint8_t>> readPrefix(const std::filesystem::path& path, std::size_t count)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

}  // namespace

std::string FactoryImageFile::versionReadout() const
{
    const auto bytes = readPrefix(m_path, VersionOffset + VersionLength);
    if (!bytes)
        return "Ver: " + name() + " missing";
    if (bytes->size() < VersionOffset + VersionLength)
        return "Ver: " + name() + " too short";
    std::string readout = "Ver:";
    for (int i = VersionOffset; i < VersionOffset + VersionLength; ++i)
        readout += hexByteText((*bytes)[i]);
    return readout;
}

std::optional<std::string> FactoryImageFile::loadInto(Image& image, int count) const
{
    const auto bytes = readPrefix(m_path, FileSize);
    if (!bytes)
        return name() + " missing";
    if (bytes->size() < FileSize) {
        // A cut-off file would put zeros or garbage into the meter.
        return name() + " too short (" + std::to_string(bytes->size()) + " of " +
               std::to_string(FileSize) + " bytes)";
    }
    for (int o = 0; o < count; ++o)
        image[o] = transformFactoryByte((*bytes)[HeaderSize + o]);
    return std::nullopt;
}

}  // namespace toolbox::meter
