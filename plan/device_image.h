// SPDX-License-Identifier: GPL-3.0-or-later
// The device images a plan can be read back from, told apart by their sizes,
// and why one cannot be read as a plan: the kind of fault with its facts,
// which the windows and the command line put into words. Both tools' images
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

#include "plan/input_file.h"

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

enum class DeviceImageFault {
    Unreadable,       // the file could not be read: `input` says why
    UnknownSize,      // no kind of image has `size` bytes
    Truncated,        // `size` bytes, fewer than `kind` has (`expectedSize`; for Plan.bin, whole records)
    WrongSize,        // `size` bytes, more than `kind` has (`expectedSize`)
    OtherTool,        // an image of the other tool (`kind`)
    TooManyChannels,  // `count` channels, more than the `slotCount` the image holds
    NotARecord,       // a slot within the plan holds no channel record: `record`
};

struct DeviceImageProblem {
    DeviceImageFault fault = DeviceImageFault::Unreadable;
    std::filesystem::path file;
    std::optional<DeviceImageKind> kind;
    std::optional<InputFileRefusal> input;
    std::size_t size = 0;
    std::size_t expectedSize = 0;
    int count = 0;
    int slotCount = 0;
    RecordByteFault record;
};

inline DeviceImageProblem deviceImageProblem(DeviceImageFault fault, std::filesystem::path file,
                                             std::optional<DeviceImageKind> kind = std::nullopt)
{
    DeviceImageProblem problem;
    problem.fault = fault;
    problem.file = std::move(file);
    problem.kind = kind;
    return problem;
}

struct DeviceImageFile {
    DeviceImageKind kind = DeviceImageKind::MeterFactory;
    std::vector<std::uint8_t> bytes;  // the whole file
    std::optional<DeviceImageProblem> problem;  // then no bytes
};

// Reads `path` through the bounded door and tells its kind by its size, or
// takes `kind` and checks the size against it.
DeviceImageFile readDeviceImageFile(const std::filesystem::path& path, std::optional<DeviceImageKind> kind);

// A device image's file name: .dll, .bin or .dat, in any case.
bool hasDeviceImageExtension(const std::filesystem::path& path);

}  // namespace toolbox
