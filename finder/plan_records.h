// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's record file "Plan.bin" and its device image "qkovl.dat": the
// plan is written as 32-byte records, and the records' first 7233 bytes are
// patched into the image file that the download sends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "finder/finder_plan.h"
#include "plan/handshake_answer.h"
#include "problem/result.h"

namespace toolbox::finder {

constexpr const char* PlanBinFileName = "Plan.bin";
constexpr int FinderRecordSize = 32;
// The plan area of the image: records 0..225 and the first byte of record 226
// (0-based offsets 1150..8382), followed by one 0 byte.
constexpr int PlanAreaOffset = 1150;
constexpr int PlanAreaLength = 7233;
static_assert(PlanAreaLength == FinderEntries * FinderRecordSize + 1);
constexpr unsigned FinderMaximumFrequency = 32767;  // what the record's frequency field holds

// The refusal of channel `index` when the record's frequency field cannot hold
// its frequency (RecordFrequencyTooHigh), named by the entry's workbook row.
std::optional<Problem> recordFrequencyFault(const StoredChannel& channel, std::size_t index);

// The channels whose intermediate frequency looks wrong, in order
// (FinderFrequencyQuestioned, named by their workbook row). A download sends
// them only when the user says so. Channels the record refuses are left out.
std::vector<Problem> planQuestions(const FinderPlan& plan);

// The plan's channels as records back to back; or the refusal of the first
// channel whose frequency the record cannot hold.
Result<std::vector<std::uint8_t>> planRecordBytes(const FinderPlan& plan);

// Writes the records as the whole file: it then holds these records only,
// whatever an earlier, longer plan left in it.
Result<> writeRecordFile(std::span<const std::uint8_t> records,
                         const std::filesystem::path& planBin);

// planRecordBytes written with writeRecordFile; a channel whose frequency the
// record cannot hold stops the save before anything is written.
Result<> savePlanRecords(const FinderPlan& plan, const std::filesystem::path& planBin);

// Copies the records' first 7233 bytes into the device image file's plan
// area and a 0 after it; where the records are fewer, the rest of the area
// becomes zeros. The image file must exist and hold at least 64000 bytes; it
// is never created, and is replaced whole with every byte outside the area
// kept. `image` receives its first 64000 bytes as patched: the image the
// download sends.
Result<> patchDeviceImage(std::span<const std::uint8_t> records,
                          const std::filesystem::path& deviceImage, Image& image);

}  // namespace toolbox::finder
