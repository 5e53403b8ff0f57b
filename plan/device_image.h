// SPDX-License-Identifier: GPL-3.0-or-later
// The device images a plan can be read back from, told apart by their sizes,
// and why one cannot be read as a plan: a problem of a DeviceImage kind. Both tools' images
// carry 32-byte channel records; each byte of a record is checked against
// what a channel record holds there before the record becomes a channel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "problem/problem.h"

namespace toolbox {

enum class DeviceImageKind {
    MeterFactory,   // Tv3ovl.dll: a 128-byte header, then the 64000 image bytes, each stored transformed
    MeterImage,     // testtxt.bin (61312 bytes, as a download sent it) or temp.dat (60000, "Save bin")
    FinderImage,    // qkovl.dat: 64000 bytes, the plan area at offset 1150
    FinderRecords,  // Plan.bin: 32-byte records back to back
};

constexpr std::size_t MeterFactoryFileBytes = 64128;
constexpr std::size_t MeterSentImageBytes = 61312;
constexpr std::size_t MeterSavedImageBytes = 60000;
constexpr std::size_t FinderImageBytes = 64000;
constexpr std::size_t DeviceRecordBytes = 32;
// An older "Plan.bin", written in place, may hold the 300 records of a long plan.
constexpr std::size_t MaxRecordFileBytes = 300 * DeviceRecordBytes;
constexpr std::size_t MaxDeviceImageBytes = MeterFactoryFileBytes;

bool isMeterKind(DeviceImageKind kind);

// The kind whose size `size` is; Plan.bin from one whole record on.
std::optional<DeviceImageKind> deviceImageKindOfSize(std::size_t size);

// What a channel record holds at a byte.
enum class RecordByteRule {
    Always0xFF,        // the meter's fixed byte
    Always0x00,        // the finder's frequency high word
    EastOrWest,        // "E" or "W"
    HorizontalOrVertical,  // "H" or "V"
    NameCharacter,     // a character of the names the tools keep
    ToneOffOrOn,       // 0x00 (22K off) or 0xFF (on)
    PositionHighByte,  // at most 0x7F: a position of at most 3276.7 degrees
    FrequencyHighByte, // at most 0x7F: a finder frequency of at most 32767 MHz
};

bool holds(RecordByteRule rule, std::uint8_t byte);

// The rules of one record layout, byte by byte; a byte without one holds any value.
using RecordRules = std::array<std::optional<RecordByteRule>, DeviceRecordBytes>;

struct RecordByteFault {
    int slot = 0;  // from 1
    int byte = 0;  // within the record, from 0
    std::uint8_t found = 0;
    RecordByteRule expected = RecordByteRule::Always0xFF;

    bool operator==(const RecordByteFault&) const = default;
};

// The first byte of `record` (slot `slot`) that breaks its rule.
std::optional<RecordByteFault> firstRecordFault(std::span<const std::uint8_t> record, const RecordRules& rules,
                                                int slot);

// DeviceImageNotARecord of `file` for `fault`.
Problem notARecord(const std::filesystem::path& file, const RecordByteFault& fault);

// A problem of a device image kind that names the image's kind.
Problem deviceImageProblem(ProblemKind problemKind, const std::filesystem::path& file, DeviceImageKind kind);

struct DeviceImageFile {
    DeviceImageKind kind = DeviceImageKind::MeterFactory;
    std::vector<std::uint8_t> bytes;  // the whole file
    std::optional<Problem> problem;  // then no bytes
};

// Reads `path` through the bounded door and tells its kind by its size, or
// takes `kind` and checks the size against it. The problem is a file's kind
// (role DeviceImage), DeviceImageUnknownSize, DeviceImageTruncated or
// DeviceImageWrongSize.
DeviceImageFile readDeviceImageFile(const std::filesystem::path& path, std::optional<DeviceImageKind> kind);

// A device image's file name: .dll, .bin or .dat, in any case.
bool hasDeviceImageExtension(const std::filesystem::path& path);

}  // namespace toolbox
