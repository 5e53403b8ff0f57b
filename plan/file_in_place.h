// Writing a data file in place: a missing file is created, an existing one is
// overwritten from its start and keeps any bytes beyond what is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace toolbox {

// Returns why the write failed, or nothing on success.
std::optional<std::string> writeInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace toolbox
