// SPDX-License-Identifier: GPL-3.0-or-later
// A satellite's transponders as plan channels: position from the table's
// name, a name of satellite (or section), frequency and polarisation, the LO
// and 22K of the chosen LNB type. Both tools' plans are made from these.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan_channel.h"
#include "plan/satellites/lnb_types.h"
#include "plan/satellites/transponder_table.h"

namespace toolbox::satellites {

enum class Band { Both, Low, High };  // low: 22K off; high: 22K on

struct ChannelChoice {
    std::optional<LnbType> lnb;  // nothing: automatic, by each transponder's band
    Band band = Band::Both;
};

// Transponders that became no channel, by why.
struct LeftOut {
    int outsideLnb = 0;      // outside the LNB's frequency ranges
    int otherBand = 0;       // in the band not chosen
    int noPolarisation = 0;  // the table gives none

    int total() const { return outsideLnb + otherBand + noPolarisation; }
};

struct SatelliteChannels {
    std::vector<PlanChannel> channels;  // in the table's order
    LeftOut leftOut;
};

// `satellite` names the channels of "[CHANNEL]" entries and of those named by
// their frequency ("[channel 10964000]").
SatelliteChannels satelliteChannels(const TransponderTable& table, const std::string& satellite,
                                    const OrbitalPosition& position, const ChannelChoice& choice);

// One table file's channels, as the editor's dialog and the command line
// make them: the position from the table's name, else `position`.
struct TableChannels {
    std::string table;  // the file's name
    SatelliteChannels channels;
    std::optional<Problem> problem;  // the table cannot be read
    bool needsPosition = false;        // its name carries none and none was given
};
TableChannels tableChannels(const std::filesystem::path& file, const std::optional<OrbitalPosition>& position,
                            const ChannelChoice& choice);

// "Hotbird 10719V": the first part cut to the allowed name characters and
// shortened so that the whole fits the 20 characters a plan keeps.
std::string transponderChannelName(const std::string& firstPart, int frequency, char polarisation);

// "Hotbird-13.0E: 95 rows" and what was left out and why.
std::string channelSummary(const std::string& tableName, const SatelliteChannels& channels);

// A plan of more channels than `limit` cannot be downloaded:
// TooManySatelliteChannels.
std::optional<Problem> channelLimitRefusal(std::size_t channels, int limit);

}  // namespace toolbox::satellites
