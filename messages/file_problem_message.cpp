// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/file_problem_message.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plan/device_image.h"
#include "plan/file_replacement.h"
#include "plan/hex_byte_text.h"
#include "plan/input_file.h"
#include "plan/intermediate_frequency.h"
#include "plan/printable_text.h"

namespace toolbox {

namespace {

// "a plan file", ...: what the file was for, as a sentence names it.
std::string fileRoleText(FileRole role)
{
    // Each role maps to the noun phrase a sentence needs; tooLargeText puts it after "the
    // <limit>".
    switch (role) {
    case FileRole::DataFile:
        return "a data file";
    case FileRole::DataFileInPlace:
        return "a data file written in place";
    case FileRole::PlanFile:
        return "a plan file";
    case FileRole::PlanWorkbook:
        return "a plan workbook";
    case FileRole::TransponderTable:
        return "a transponder table";
    case FileRole::DeviceImage:
        return "a device image";
    }
    // A code that matches no role gives an empty phrase.
    return {};
}

std::string tooLargeText(const Problem& problem, FileRole role)
{
    // For example, count 70000, limit 65536 and DataFile give "70000 bytes, more than the 65536 a
    // data file can take".
    return std::to_string(problem.count) + " bytes, more than the " + std::to_string(problem.limit) + " " +
           fileRoleText(role) + " can take";
}

// The system's words for its errno, or whoever else said why.
std::string causeText(const Problem& problem)
{
    // An error of 0 means no errno was recorded, so the stored reason text is used instead.
    return problem.error != 0 ? std::strerror(problem.error) : problem.reason;
}

std::string writeReason(const Problem& problem)
{
    // For write problems, code holds a WriteRefusal; only Said carries the cause given by the
    // system or by the caller.
    switch (static_cast<WriteRefusal>(problem.code)) {
    case WriteRefusal::Said:
        return causeText(problem);
    case WriteRefusal::SymbolicLink:
        return "a symbolic link, which is not followed";
    case WriteRefusal::NotRegular:
        return "not a regular file";
    }
    return {};
}

// "a meter factory file", ...: the kind as a sentence names it.
std::string deviceImageKindText(DeviceImageKind kind)
{
    // These phrases follow "is", "is not" and "has" in sharedPlanProblemText.
    switch (kind) {
    case DeviceImageKind::MeterFactory:
        return "a meter factory file";
    case DeviceImageKind::MeterImage:
        return "a meter image";
    case DeviceImageKind::FinderImage:
        return "a finder device image";
    case DeviceImageKind::FinderRecords:
        return "a finder record file (Plan.bin)";
    }
    return {};
}

// This names the record rule that a byte broke, for DeviceImageNotARecord.
std::string ruleText(RecordByteRule rule)
{
    switch (rule) {
    case RecordByteRule::Always0xFF:
        return "a channel record has 0xFF there";
    case RecordByteRule::Always0x00:
        return "a channel record has 0x00 there";
    case RecordByteRule::EastOrWest:
        return "a channel record has E or W there";
    case RecordByteRule::HorizontalOrVertical:
        return "a channel record has H or V there";
    case RecordByteRule::NameCharacter:
        return "a channel name holds letters, digits, \".\", \"-\", \"/\" and blanks";
    case RecordByteRule::ToneOffOrOn:
        return "a channel record has 0x00 (22K off) or 0xFF (on) there";
    case RecordByteRule::PositionHighByte:
        return "a position is at most 3276.7 degrees (0x7F there)";
    case RecordByteRule::FrequencyHighByte:
        return "a finder frequency is at most 32767 MHz (0x7F there)";
    }
    return {};
}

// The size one of that kind has: "64128", "61312 (or 60000)".
std::string expectedSizeText(DeviceImageKind kind, long long expectedSize)
{
    // A meter image has two valid sizes, so the given size is ignored here, and a record file has
    // only an upper bound.
    if (kind == DeviceImageKind::MeterImage)
        return "61312 (testtxt.bin) or 60000 (temp.dat)";
    if (kind == DeviceImageKind::FinderRecords)
        return "at most " + std::to_string(MaxRecordFileBytes);
    return std::to_string(expectedSize);
}

std::string toolsImages(DeviceImageKind kind)
{
    // A meter kind means the file belongs to the finder's tool, so the finder's images are listed,
    // and the other way round.
    return isMeterKind(kind) ? "the finder's images (qkovl.dat, Plan.bin)"
                             : "the meter's images (Tv3ovl.dll, testtxt.bin, temp.dat)";
}

std::string writeText(const Problem& problem, const std::string& reason, bool earlierKept)
{
    std::string text = "cannot write " + problem.file.string() + ": " + reason;
    // For example, /a/b.dat with earlierKept gives "cannot write /a/b.dat: not a regular file; the
    // earlier b.dat is kept".
    if (earlierKept)
        text += "; the earlier " + problem.file.filename().string() + " is kept";
    return text;
}

}  // namespace

// Only the four reading kinds have a reason here; for FileTooLarge, code holds the FileRole that
// set the limit.
std::string inputFileReason(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::FileMissing:
        return "no such file";
    case ProblemKind::FileNotRegular:
        return "not a regular file";
    case ProblemKind::FileTooLarge:
        return tooLargeText(problem, static_cast<FileRole>(problem.code));
    case ProblemKind::FileUnreadable:
        // The errno alone is used here, with no reason-text fallback as in causeText.
        return std::strerror(problem.error);
    default:
        return {};
    }
}

// Kinds this switch does not name give an empty string.
std::string fileProblemText(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::FileMissing:
    case ProblemKind::FileNotRegular:
    case ProblemKind::FileTooLarge:
    // All four reading kinds share one sentence, and code holds the file's FileRole.
    case ProblemKind::FileUnreadable: {
        // A device image's name may come from anywhere: it is shown printable.
        const std::string file = static_cast<FileRole>(problem.code) == FileRole::DeviceImage
                                     ? printableText(problem.file.string())
                                     : problem.file.string();
        // A plan file's reader has always named a missing file in the
        // system's words.
        const bool missingPlanFile =
            problem.kind == ProblemKind::FileMissing && static_cast<FileRole>(problem.code) == FileRole::PlanFile;
        // A missing plan file reads "No such file or directory" from strerror, while other missing
        // files read "no such file".
        return "cannot read " + file + ": " + (missingPlanFile ? std::strerror(ENOENT) : inputFileReason(problem));
    }
    case ProblemKind::NeededFileMissing:
        // Only the file name is shown here, where CopySourceTooShort below shows the whole path.
        return problem.file.filename().string() + " missing";
    case ProblemKind::FileTooShort:
        // For example, count 100 and limit 512 give "name too short (100 of 512 bytes)".
        return problem.file.filename().string() + " too short (" + std::to_string(problem.count) + " of " +
               std::to_string(problem.limit) + " bytes)";
    case ProblemKind::FileNotWritten:
        return writeText(problem, writeReason(problem), false);
    case ProblemKind::FileNotReplaced:
        return writeText(problem, writeReason(problem), true);
    // With error 0, the earlier file could not be read because it was too large, so the limit is
    // worded for a data file written in place. The earlier file is always reported as kept.
    case ProblemKind::EarlierFileUnreadable:
        return writeText(problem,
                         "the earlier file cannot be read: " +
                             (problem.error != 0 ? std::string(std::strerror(problem.error))
                                                 : tooLargeText(problem, FileRole::DataFileInPlace)),
                         true);
    case ProblemKind::CopySourceTooShort:
        return problem.file.string() + " too short (" + std::to_string(problem.count) + " of " +
               std::to_string(problem.limit) + " bytes)";
    case ProblemKind::FolderNotMade:
        return "cannot make the folder " + problem.file.string() + ": " + std::strerror(problem.error);
    case ProblemKind::PrivateCopyFailed:
        return std::strerror(problem.error);
    case ProblemKind::DataFileMissing:
        // value holds the second folder that was searched.
        return problem.file.filename().string() + " missing: it is neither in " +
               problem.file.parent_path().string() + " nor in " + problem.value;
    case ProblemKind::WorkingFolderGone:
        // It starts with a capital letter, unlike the other texts of this switch.
        return "Cannot write " + problem.value + ": the working folder is gone (" + std::strerror(problem.error) +
               ")";
    default:
        return {};
    }
}

std::string sharedPlanProblemText(const Problem& problem)
{
    // Every text here shows the file name in printable form, and count is the size in bytes for
    // the image kinds.
    const std::string file = printableText(problem.file.string());
    const std::string size = std::to_string(problem.count);
    // code is read as a DeviceImageKind for every kind, but only the device image cases use it.
    const auto kind = static_cast<DeviceImageKind>(problem.code);
    switch (problem.kind) {
    case ProblemKind::DeviceImageUnknownSize:
        return file + " is not a device image: it has " + size +
               " bytes, while Tv3ovl.dll has 64128, testtxt.bin 61312, temp.dat 60000, qkovl.dat 64000 and "
               "Plan.bin whole 32-byte records (at most " +
               std::to_string(MaxRecordFileBytes) + " bytes)";
    case ProblemKind::DeviceImageTruncated:
        // A record file has no single size, so it is cut short when its size is not a whole number
        // of 32-byte records.
        if (kind == DeviceImageKind::FinderRecords)
            return file + " is cut short: it has " + size + " bytes, not whole 32-byte records";
        return file + " is cut short: it has " + size + " bytes, " + deviceImageKindText(kind) + " has " +
               expectedSizeText(kind, problem.limit);
    case ProblemKind::DeviceImageWrongSize:
        return file + " is not " + deviceImageKindText(kind) + ": it has " + size + " bytes, one has " +
               expectedSizeText(kind, problem.limit);
    case ProblemKind::DeviceImageOfOtherTool:
        return file + " is " + deviceImageKindText(kind) + ": this tool reads " + toolsImages(kind) +
               "; toolbox plan from-image turns it into a plan of this tool";
    case ProblemKind::DeviceImageTooManyChannels:
        // For a meter, count is what the image's count field claims; for the finder, it is the
        // records counted before the first empty one.
        if (isMeterKind(kind))
            return file + ": the count field says " + std::to_string(problem.count) + " channels; the meter holds " +
                   std::to_string(problem.limit);
        return file + " holds " + std::to_string(problem.count) + " records before an empty one; the finder holds " +
               std::to_string(problem.limit);
    case ProblemKind::TransponderTablesMissing:
        return "There are no transponder tables in " + problem.file.string() +
               ": install the package dtv-scan-tables (apt-get install dtv-scan-tables)";
    case ProblemKind::TransponderFolderCrowded:
        return problem.file.string() + " holds more than " + std::to_string(problem.limit) +
               " files; a folder of transponder tables holds fewer";
    case ProblemKind::TransponderFolderUnreadable:
        return "cannot read " + problem.file.string() + ": " + std::strerror(problem.error);
    case ProblemKind::TransponderTableMissing:
        return "There is no transponder table " + problem.file.string();
    case ProblemKind::TransponderTableUnreadable: {
        // In this kind, code carries the underlying read problem. It becomes the kind of a copy,
        // and code is set to the transponder-table role, so a too-large text says "a transponder
        // table can take".
        Problem cause = problem;
        cause.kind = static_cast<ProblemKind>(problem.code);
        cause.code = static_cast<int>(FileRole::TransponderTable);
        // inputFileReason has no text for PrivateCopyFailed, so its errno is used directly.
        const std::string reason = cause.kind == ProblemKind::PrivateCopyFailed ? std::strerror(cause.error)
                                                                                : inputFileReason(cause);
        return "Cannot read " + problem.file.string() + ": " + reason;
    }
    case ProblemKind::TransponderTableNotDvb:
        return problem.file.string() + " is not a DVB v5 channel file";
    case ProblemKind::TransponderTableEmpty:
        return problem.file.string() + " holds no transponders";
    case ProblemKind::SatelliteMissing:
        return "There is no satellite " + problem.value + " in " + problem.file.string();
    case ProblemKind::TooManySatelliteChannels:
        return "The satellites give " + std::to_string(problem.count) + " channels; the plan holds at most " +
               std::to_string(problem.limit) + ": choose fewer satellites or one band";
    case ProblemKind::IntermediateFrequencyOutside:
        // count is the frequency and limit the LO, and the intermediate frequency is their
        // absolute difference; for example, 11000 with LO 9750 gives 1250 MHz.
        return std::to_string(problem.count) + " with LO " + std::to_string(problem.limit) +
               " gives an intermediate frequency of " + std::to_string(std::llabs(problem.count - problem.limit)) +
               " MHz, outside " + std::to_string(MinIntermediateMhz) + ".." + std::to_string(MaxIntermediateMhz);
    case ProblemKind::DeviceImageNotARecord:
        // row is the record slot, column the byte within it, count the byte's value shown in
        // hexadecimal, and code the RecordByteRule that byte broke.
        return file + ", slot " + std::to_string(problem.row) + ": byte " + std::to_string(problem.column) + " is 0x" +
               hexByteText(static_cast<std::uint8_t>(problem.count)) + ", " +
               ruleText(static_cast<RecordByteRule>(problem.code));
    default:
        return {};
    }
}

}  // namespace toolbox
