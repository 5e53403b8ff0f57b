// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes already read through the bounded door, handed to a library that
// reads only from a named file (libdvbv5, FreeXL): a private in-memory file
// holding them, named by its descriptor (/proc/self/fd/N). What the library
// parses is exactly what was checked; nothing put at the original name
// meanwhile (a pipe, a link to /dev/zero) can make it block or read on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "problem/problem.h"

namespace toolbox {

class PrivateFileCopy {
public:
    explicit PrivateFileCopy(std::span<const std::uint8_t> bytes);
    ~PrivateFileCopy();
    PrivateFileCopy(const PrivateFileCopy&) = delete;
    PrivateFileCopy& operator=(const PrivateFileCopy&) = delete;

    // The name to open it by; valid while this object lives.
    const std::filesystem::path& path() const { return m_path; }
    // Why the copy could not be made (PrivateCopyFailed), or nothing.
    const std::optional<Problem>& problem() const { return m_problem; }

private:
    int m_descriptor = -1;
    std::filesystem::path m_path;
    std::optional<Problem> m_problem;
};

}  // namespace toolbox
