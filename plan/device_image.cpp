// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "plan/channel_name.h"

namespace toolbox {

namespace {

std::optional<DeviceImageProblem> sizeProblem(const std::filesystem::path& path, DeviceImageKind kind,
                                              std::size_t size)
{
    DeviceImageProblem problem = deviceImageProblem(DeviceImageFault::Truncated, path, kind);
    problem.size = size;
    switch (kind) {
    case DeviceImageKind::MeterFactory:
        problem.expectedSize = MeterFactoryFileBytes;
        break;
    case DeviceImageKind::MeterImage:
        // A cut testtxt.bin may be longer than a whole temp.dat.
        if (size == MeterSavedImageBytes)
            return std::nullopt;
        problem.expectedSize = size < MeterSavedImageBytes ? MeterSavedImageBytes : MeterSentImageBytes;
        break;
    case DeviceImageKind::FinderImage:
        problem.expectedSize = FinderImageBytes;
        break;
    case DeviceImageKind::FinderRecords:
        if (size > MaxRecordFileBytes) {
            problem.fault = DeviceImageFault::WrongSize;
            problem.expectedSize = MaxRecordFileBytes;
            return problem;
        }
        if (size % DeviceRecordBytes == 0)
            return std::nullopt;
        problem.expectedSize = (size / DeviceRecordBytes + 1) * DeviceRecordBytes;
        return problem;
    }
    if (size == problem.expectedSize)
        return std::nullopt;
    if (size > problem.expectedSize)
        problem.fault = DeviceImageFault::WrongSize;
    return problem;
}

}  // namespace

bool isMeterKind(DeviceImageKind kind)
{
    return kind == DeviceImageKind::MeterFactory || kind == DeviceImageKind::MeterImage;
}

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
        return byte != 0 && AllowedNameCharacters.find(static_cast<char>(byte)) != std::string_view::npos;
    case RecordByteRule::ToneOffOrOn:
        return byte == 0x00 || byte == 0xFF;
    case RecordByteRule::PositionHighByte:
    case RecordByteRule::FrequencyHighByte:
        return byte <= 0x7F;
    }
    return false;
}

std::optional<RecordByteFault> firstRecordFault(std::span<const std::uint8_t> record, const RecordRules& rules,
                                                int slot)
{
    for (std::size_t b = 0; b < rules.size() && b < record.size(); ++b) {
        if (rules[b] && !holds(*rules[b], record[b]))
            return RecordByteFault{slot, static_cast<int>(b), record[b], *rules[b]};
    }
    return std::nullopt;
}

DeviceImageFile readDeviceImageFile(const std::filesystem::path& path, std::optional<DeviceImageKind> kind)
{
    DeviceImageFile image;
    InputFileBytes file = readInputFile(path, MaxDeviceImageBytes, "a device image");
    if (file.refusal) {
        image.problem = deviceImageProblem(DeviceImageFault::Unreadable, path, kind);
        image.problem->input = file.refusal;
        return image;
    }
    const std::size_t size = file.bytes.size();
    if (!kind)
        kind = deviceImageKindOfSize(size);
    if (!kind) {
        image.problem = deviceImageProblem(DeviceImageFault::UnknownSize, path);
        image.problem->size = size;
        return image;
    }
    if (auto problem = sizeProblem(path, *kind, size)) {
        image.problem = std::move(problem);
        return image;
    }
    image.kind = *kind;
    image.bytes = std::move(file.bytes);
    return image;
}

bool hasDeviceImageExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dll" || extension == ".bin" || extension == ".dat";
}

}  // namespace toolbox
