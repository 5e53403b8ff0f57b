// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_image_message.h"

#include "plan/hex_byte_text.h"
#include "plan/printable_text.h"

namespace toolbox {

namespace {

// "a meter factory file", ...: the kind as a sentence names it.
std::string deviceImageKindText(DeviceImageKind kind)
{
    // Every enumerator returns here; the empty string after the switch is reached only by a value
    // outside the enumeration.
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

// Prefixes what hexByteText gives with 0x, the form the NotARecord sentence shows for the byte
// found.
std::string byteText(std::uint8_t byte)
{
    return "0x" + hexByteText(byte);
}

// Each rule is worded as what a channel record holds at that byte, to follow "byte N is 0x..," in
// the NotARecord sentence.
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
std::string expectedSizeText(const DeviceImageProblem& problem)
{
    // Meter images come in two sizes and record files vary with their record count, so these two
    // kinds get a phrase instead of problem.expectedSize.
    if (problem.kind == DeviceImageKind::MeterImage)
        return "61312 (testtxt.bin) or 60000 (temp.dat)";
    if (problem.kind == DeviceImageKind::FinderRecords)
        return "at most " + std::to_string(MaxRecordFileBytes);
    return std::to_string(problem.expectedSize);
}

// Names the images of the other tool: a meter kind yields the finder's files and any other kind
// the meter's, for the OtherTool sentence.
std::string toolsImages(DeviceImageKind kind)
{
    return isMeterKind(kind) ? "the finder's images (qkovl.dat, Plan.bin)"
                             : "the meter's images (Tv3ovl.dll, testtxt.bin, temp.dat)";
}

}  // namespace

std::string deviceImageProblemText(const DeviceImageProblem& problem)
{
    // The path goes through printableText before it enters any sentence.
    const std::string file = printableText(problem.file.string());
    const std::string size = std::to_string(problem.size);
    // A problem that carries no kind is worded as a meter factory file; expectedSizeText then
    // falls through to problem.expectedSize, since an empty kind equals neither special kind.
    const DeviceImageKind kind = problem.kind.value_or(DeviceImageKind::MeterFactory);
    switch (problem.fault) {
    case DeviceImageFault::Unreadable:
        // The reason comes from problem.input when it is present; otherwise nothing follows the
        // colon.
        return "cannot read " + file + ": " + (problem.input ? problem.input->reason : std::string());
    // The size fits no known image, so the sentence lists every size this code knows instead of
    // one expected size.
    case DeviceImageFault::UnknownSize:
        return file + " is not a device image: it has " + size +
               " bytes, while Tv3ovl.dll has 64128, testtxt.bin 61312, temp.dat 60000, qkovl.dat 64000 and "
               "Plan.bin whole 32-byte records (at most " +
               std::to_string(MaxRecordFileBytes) + " bytes)";
    case DeviceImageFault::Truncated:
        // A record file has no fixed size, so a short one is told by its broken record boundary:
        // 100 bytes, for example, is 3 records and 4 bytes left over.
        if (kind == DeviceImageKind::FinderRecords)
            return file + " is cut short: it has " + size + " bytes, not whole 32-byte records";
        return file + " is cut short: it has " + size + " bytes, " + deviceImageKindText(kind) + " has " +
               expectedSizeText(problem);
    case DeviceImageFault::WrongSize:
        return file + " is not " + deviceImageKindText(kind) + ": it has " + size + " bytes, one has " +
               expectedSizeText(problem);
    case DeviceImageFault::OtherTool:
        return file + " is " + deviceImageKindText(kind) + ": this tool reads " + toolsImages(kind) +
               "; toolbox plan from-image turns it into a plan of this tool";
    case DeviceImageFault::TooManyChannels:
        // The meter's sentence cites its count field; the finder's counts the records before an
        // empty one, each against problem.slotCount.
        if (isMeterKind(kind))
            return file + ": the count field says " + std::to_string(problem.count) + " channels; the meter holds " +
                   std::to_string(problem.slotCount);
        return file + " holds " + std::to_string(problem.count) + " records before an empty one; the finder holds " +
               std::to_string(problem.slotCount);
    // Slot and byte locate the offending byte, found gives its value and expected names the rule
    // it breaks.
    case DeviceImageFault::NotARecord:
        return file + ", slot " + std::to_string(problem.record.slot) + ": byte " +
               std::to_string(problem.record.byte) + " is " + byteText(problem.record.found) + ", " +
               ruleText(problem.record.expected);
    }
    // Reached only for a fault outside the enumeration; the bare path is still returned.
    return file;
}

}  // namespace toolbox
