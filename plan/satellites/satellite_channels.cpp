// SPDX-License-Identifier: GPL-3.0-or-later
#include "satellite_channels.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "plan/channel_name.h"

namespace toolbox::satellites {

namespace {

int thousandths(std::uint32_t value)
{
    // Rounds half up: 10719499 gives 10719, 10719500 gives 10720.
    return static_cast<int>((value + 500u) / 1000u);
}

// Circular polarisation is selected by the same supply voltage as the linear
// one: left by 18 V as horizontal, right by 13 V as vertical.
char polarisationLetter(Polarisation polarisation)
{
    return polarisation == Polarisation::Horizontal || polarisation == Polarisation::Left ? 'H' : 'V';
}

std::string trimmed(const std::string& text)
{
    // Only spaces are trimmed, not tabs; an all-blank text gives empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "[CHANNEL]" names no transponder, nor does a section that some tables name
// by the transponder's own frequency ("[channel 10964000]"): the satellite
// names those.
bool namesTheTransponder(const Transponder& transponder)
{
    std::string lower = transponder.section;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Lower-cased first, so "[CHANNEL]" and "[Channel 10964000]" match; the number is compared as
    // the table stores it. An empty section also falls back to the satellite.
    return !lower.empty() && lower != "channel" && lower != "channel " + std::to_string(transponder.frequency);
}

std::string counted(int count, const char* what)
{
    return std::to_string(count) + " " + what;
}

}  // namespace

std::string transponderChannelName(const std::string& firstPart, int frequency, char polarisation)
{
    // A dropped character between blanks ("Canal+ France") leaves one blank.
    std::string kept;
    // Characters outside AllowedNameCharacters are dropped, and a blank right after a kept blank
    // is skipped, so runs of blanks become one.
    for (const char c : firstPart)
        if (AllowedNameCharacters.find(c) != std::string_view::npos && !(c == ' ' && kept.ends_with(' ')))
            kept += c;
    const std::string suffix = std::to_string(frequency) + polarisation;
    // Room is the name length less the suffix and one separating blank: with 20 and "10719V" (6),
    // 13 remain. A suffix at least as long as the limit leaves none.
    const std::size_t room = ChannelNameLength > static_cast<int>(suffix.size())
                                 ? static_cast<std::size_t>(ChannelNameLength) - suffix.size() - 1
                                 : 0;
    // Trimmed before cutting so leading blanks take no room, and after so a cut ending on a blank
    // leaves none: "Hotbird 13 Multiplex" becomes "Hotbird 13 Mu".
    kept = trimmed(trimmed(kept).substr(0, room));
    return kept.empty() ? suffix : kept + " " + suffix;
}

SatelliteChannels satelliteChannels(const TransponderTable& table, const std::string& satellite,
                                    const OrbitalPosition& position, const ChannelChoice& choice)
{
    SatelliteChannels result;
    for (const Transponder& transponder : table.transponders) {
        // Each skipped transponder counts once, under the first reason met: no polarisation, then
        // outside the LNB's ranges, then the band not chosen.
        if (transponder.polarisation == Polarisation::None) {
            ++result.leftOut.noPolarisation;
            continue;
        }
        const int frequency = thousandths(transponder.frequency);
        // Without a chosen type each transponder gets its own by frequency, so one table can mix
        // C-band and Ku-band LOs.
        const LnbType& lnb = choice.lnb ? *choice.lnb : automaticLnbType(frequency);
        const auto setting = lnbSetting(lnb, frequency);
        if (!setting) {
            ++result.leftOut.outsideLnb;
            continue;
        }
        // The band is judged by the tone of the setting: Low keeps only untoned channels, High
        // only toned ones, Both all.
        if ((choice.band == Band::Low && setting->tone) || (choice.band == Band::High && !setting->tone)) {
            ++result.leftOut.otherBand;
            continue;
        }
        PlanChannel channel;
        channel.longitude = position.degrees;
        channel.hemisphere = position.hemisphere;
        // Circular left and right become H and V, so the plan cannot tell circular from linear.
        channel.polarisation = polarisationLetter(transponder.polarisation);
        channel.frequency = frequency;
        channel.name = transponderChannelName(namesTheTransponder(transponder) ? transponder.section
                                                                                       : satellite,
                                              frequency, channel.polarisation);
        channel.tone = setting->tone;
        channel.symbolRate = thousandths(transponder.symbolRate);
        channel.lo = setting->lo;
        result.channels.push_back(std::move(channel));
    }
    return result;
}

TableChannels tableChannels(const std::filesystem::path& file, const std::optional<OrbitalPosition>& position,
                            const ChannelChoice& choice)
{
    TableChannels result;
    result.table = file.filename().string();
    const TableRead read = readTransponderTable(file);
    if (!read.table) {
        result.problem = read.problem;
        return result;
    }
    const TableName name = splitTableName(read.table->name);
    // A position in the table's own name wins over the one given; when neither exists no channels
    // are made and the caller is asked for one.
    const auto where = name.position ? name.position : position;
    if (!where) {
        result.needsPosition = true;
        return result;
    }
    result.channels = satelliteChannels(*read.table, name.satellite, *where, choice);
    return result;
}

std::string channelSummary(const std::string& tableName, const SatelliteChannels& channels)
{
    // For example "Hotbird-13.0E: 95 rows; left out: 3 outside the LNB's ranges, 1 without
    // polarisation"; reasons counted zero are omitted.
    const int rows = static_cast<int>(channels.channels.size());
    std::string summary = tableName + ": " + counted(rows, rows == 1 ? "row" : "rows");
    const LeftOut& out = channels.leftOut;
    if (out.total() == 0)
        return summary;
    std::string reasons;
    const auto add = [&](int count, const char* why) {
        if (count > 0)
            reasons += (reasons.empty() ? "" : ", ") + counted(count, why);
    };
    add(out.outsideLnb, "outside the LNB's ranges");
    add(out.otherBand, "in the other band");
    add(out.noPolarisation, "without polarisation");
    return summary + "; left out: " + reasons;
}

std::optional<Problem> channelLimitRefusal(std::size_t channels, int limit)
{
    // Exactly `limit` channels still pass; the refusal carries the count and the limit for its
    // message.
    if (channels <= static_cast<std::size_t>(limit))
        return std::nullopt;
    Problem problem = problemOf(ProblemKind::TooManySatelliteChannels);
    problem.count = static_cast<long long>(channels);
    problem.limit = limit;
    return problem;
}

}  // namespace toolbox::satellites
