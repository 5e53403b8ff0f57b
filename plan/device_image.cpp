// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "plan/channel_name.h"
#include "plan/input_file.h"

namespace toolbox {

namespace {

// Returns nullopt when the size fits the kind. Otherwise it returns DeviceImageTruncated, with
// count set to the file's size and limit to the size wanted. That becomes DeviceImageWrongSize
// when the file is longer than wanted.
std::optional<Problem> sizeProblem(const std::filesystem::path& path, DeviceImageKind kind, std::size_t size)
{
    Problem problem = deviceImageProblem(ProblemKind::DeviceImageTruncated, path, kind);
    problem.count = static_cast<long long>(size);
    std::size_t expectedSize = 0;
    switch (kind) {
    case DeviceImageKind::MeterFactory:
        expectedSize = MeterFactoryFileBytes;
        break;
    case DeviceImageKind::MeterImage:
        // A cut testtxt.bin may be longer than a whole temp.dat.
        if (size == MeterSavedImageBytes)
            return std::nullopt;
        // A meter image is measured against 60000 when shorter and against 61312 when longer. So
        // 59000 bytes is truncated against 60000, 61000 is truncated against 61312, and 62000 is
        // the wrong size against 61312.
        expectedSize = size < MeterSavedImageBytes ? MeterSavedImageBytes : MeterSentImageBytes;
        break;
    case DeviceImageKind::FinderImage:
        expectedSize = FinderImageBytes;
        break;
    case DeviceImageKind::FinderRecords:
        // A records file of more than 300 records (9600 bytes) is the wrong size, whatever its
        // remainder.
        if (size > MaxRecordFileBytes) {
            problem.kind = ProblemKind::DeviceImageWrongSize;
            problem.limit = static_cast<long long>(MaxRecordFileBytes);
            return problem;
        }
        // Zero is a multiple of 32, so an empty file given as FinderRecords passes this check.
        if (size % DeviceRecordBytes == 0)
            return std::nullopt;
        // The limit is the next whole record: 100 bytes gives (3 + 1) * 32 = 128.
        problem.limit = static_cast<long long>((size / DeviceRecordBytes + 1) * DeviceRecordBytes);
        return problem;
    }
    if (size == expectedSize)
        return std::nullopt;
    problem.limit = static_cast<long long>(expectedSize);
    if (size > expectedSize)
        problem.kind = ProblemKind::DeviceImageWrongSize;
    return problem;
}

}  // namespace

bool isMeterKind(DeviceImageKind kind)
{
    return kind == DeviceImageKind::MeterFactory || kind == DeviceImageKind::MeterImage;
}

// Sizes are tried in this order. The fixed image sizes are all multiples of 32 but exceed 9600
// bytes, so they never read as records, and an empty file has no kind.
std::optional<DeviceImageKind> deviceImageKindOfSize(std::size_t size)
{
    if (size == MeterFactoryFileBytes)
        return DeviceImageKind::MeterFactory;
    if (size == MeterSentImageBytes || size == MeterSavedImageBytes)
        return DeviceImageKind::MeterImage;
    if (size == FinderImageBytes)
        return DeviceImageKind::FinderImage;
    if (size >= DeviceRecordBytes && size <= MaxRecordFileBytes && size % DeviceRecordBytes == 0)
        return DeviceImageKind::FinderRecords;
    return std::nullopt;
}

bool holds(RecordByteRule rule, std::uint8_t byte)
{
    switch (rule) {
    case RecordByteRule::Always0xFF:
        return byte == 0xFF;
    case RecordByteRule::Always0x00:
        return byte == 0x00;
    case RecordByteRule::EastOrWest:
        return byte == 'E' || byte == 'W';
    case RecordByteRule::HorizontalOrVertical:
        return byte == 'H' || byte == 'V';
    case RecordByteRule::NameCharacter:
        // A stored name padded with spaces passes; a zero byte does not.
        return byte != 0 && AllowedNameCharacters.find(static_cast<char>(byte)) != std::string_view::npos;
    case RecordByteRule::ToneOffOrOn:
        return byte == 0x00 || byte == 0xFF;
    case RecordByteRule::PositionHighByte:
    case RecordByteRule::FrequencyHighByte:
        return byte <= 0x7F;
    }
    // Reached only for a value outside the listed rules, which holds for no byte.
    return false;
}

std::optional<RecordByteFault> firstRecordFault(std::span<const std::uint8_t> record, const RecordRules& rules,
                                                int slot)
{
    // Only bytes covered by both the rules and the record are checked, in byte order, so a short
    // record is checked as far as it goes.
    for (std::size_t b = 0; b < rules.size() && b < record.size(); ++b) {
        if (rules[b] && !holds(*rules[b], record[b]))
            return RecordByteFault{slot, static_cast<int>(b), record[b], *rules[b]};
    }
    return std::nullopt;
}

Problem notARecord(const std::filesystem::path& file, const RecordByteFault& fault)
{
    // The fault fills the problem's general fields: row is the slot, column the byte offset, count
    // the byte found, and code the expected rule's enum number.
    Problem problem = problemOf(ProblemKind::DeviceImageNotARecord, file);
    problem.row = fault.slot;
    problem.column = fault.byte;
    problem.count = fault.found;
    problem.code = static_cast<int>(fault.expected);
    return problem;
}

Problem deviceImageProblem(ProblemKind problemKind, const std::filesystem::path& file, DeviceImageKind kind)
{
    Problem problem = problemOf(problemKind, file);
    // The kind is carried as its enum number in code.
    problem.code = static_cast<int>(kind);
    return problem;
}

DeviceImageFile readDeviceImageFile(const std::filesystem::path& path, std::optional<DeviceImageKind> kind)
{
    DeviceImageFile image;
    // The read is bounded by the largest kind, 64128 bytes; a failed read returns its problem with
    // no bytes.
    Result<std::vector<std::uint8_t>> file = readInputFile(path, MaxDeviceImageBytes, FileRole::DeviceImage);
    if (!file) {
        image.problem = file.problem();
        return image;
    }
    const std::size_t size = file->size();
    // A given kind is not second-guessed by size: a 60000-byte file passed as FinderImage is
    // truncated against 64000, not read as a meter image.
    if (!kind)
        kind = deviceImageKindOfSize(size);
    if (!kind) {
        image.problem = problemOf(ProblemKind::DeviceImageUnknownSize, path);
        image.problem->count = static_cast<long long>(size);
        return image;
    }
    if (auto problem = sizeProblem(path, *kind, size)) {
        image.problem = std::move(problem);
        return image;
    }
    // Kind and bytes are set only after every check, so a returned problem always comes with empty
    // bytes.
    image.kind = *kind;
    image.bytes = std::move(*file);
    return image;
}

bool hasDeviceImageExtension(const std::filesystem::path& path)
{
    // Only the last extension counts: "PLAN.BIN" is an image name, "plan.bin.txt" is not.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dll" || extension == ".bin" || extension == ".dat";
}

}  // namespace toolbox
