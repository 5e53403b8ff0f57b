#include "file_in_place.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace toolbox {

std::optional<std::string> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                        std::uintmax_t offset)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file.is_open())
        file.open(path, std::ios::binary | std::ios::out);  // missing: create
    if (!file.is_open())
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace toolbox
