// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory for one test, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <vector>

namespace toolbox::testing {

// Owns one fresh directory under the system temporary directory for the object's lifetime. Copying
// is deleted, so exactly one object removes that directory.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        // The name is "toolbox-test-" followed by one number drawn from std::random_device.
        m_path = std::filesystem::temp_directory_path() / ("toolbox-test-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    // remove_all takes the directory together with every file a test wrote into it.
    ~TempDir() { std::filesystem::remove_all(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Lets a test write `dir / "name"` to get a path inside the directory.
    std::filesystem::path operator/(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement, and
    // the file is complete when writeFile returns. An existing file is truncated first.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // istreambuf_iterator reads raw bytes without skipping whitespace. A file that cannot be
    // opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace toolbox::testing
