// SPDX-License-Identifier: GPL-3.0-or-later
#include "lnb_types.h"

#include <libdvbv5/dvb-sat.h>

#include <algorithm>
#include <stdexcept>

#include "plan/text_case.h"

namespace toolbox::satellites {

namespace {

constexpr int CBandLimit = 5000;  // MHz: the C band ends, far below the Ku band

std::vector<LnbType> readLnbTypes()
{
    std::vector<LnbType> types;
    // dvb_sat_get_lnb gives null past the last entry, which ends the loop; the index counts every
    // entry, skipped ones included.
    for (int i = 0; const dvb_sat_lnb* lnb = dvb_sat_get_lnb(i); ++i) {
        const bool described = lnb->lowfreq != 0;
        // Such a type shows as a high LO with a zero switch frequency; a type with a low LO of
        // zero is the one listed without frequencies.
        const bool followsPolarisation = lnb->highfreq != 0 && lnb->rangeswitch == 0;
        if (!described || followsPolarisation)
            continue;
        LnbType type;
        type.alias = lnb->alias;
        type.description = lnb->name;
        type.lowLo = static_cast<int>(lnb->lowfreq);
        type.highLo = static_cast<int>(lnb->highfreq);
        type.switchFrequency = static_cast<int>(lnb->rangeswitch);
        // Range entries with a zero upper end are dropped, so only the ranges a type uses remain.
        for (const auto& range : lnb->freqrange)
            if (range.high != 0)
                type.ranges.push_back({static_cast<int>(range.low), static_cast<int>(range.high)});
        types.push_back(std::move(type));
    }
    return types;
}

const LnbType& requiredType(std::string_view alias)
{
    for (const LnbType& type : offeredLnbTypes())
        if (type.alias == alias)
            return type;
    // The aliases asked for are fixed in code, so their absence is a programming error, not a
    // user's problem.
    throw std::logic_error("the DVB library has no LNB type " + std::string(alias));
}

}  // namespace

const std::vector<LnbType>& offeredLnbTypes()
{
    // Read once on first call and kept for the program's life; the references handed out stay
    // valid throughout.
    static const std::vector<LnbType> types = readLnbTypes();
    return types;
}

std::optional<LnbType> findLnbType(std::string_view alias)
{
    // Returns a copy, which a ChannelChoice can hold apart from the static list.
    for (const LnbType& type : offeredLnbTypes())
        if (equalIgnoringCase(type.alias, alias))
            return type;
    return std::nullopt;
}

bool inHighBand(const LnbType& lnb, int frequency)
{
    // With a switch at 11700, 11700 is already high and 11699 low; a one-oscillator type has no
    // high band at all.
    return lnb.twoBands() && frequency >= lnb.switchFrequency;
}

std::optional<LnbSetting> lnbSetting(const LnbType& lnb, int frequency)
{
    // Both ends are inclusive; a type with no ranges accepts no frequency.
    const bool inRange = std::any_of(lnb.ranges.begin(), lnb.ranges.end(), [&](const FrequencyRange& range) {
        return frequency >= range.low && frequency <= range.high;
    });
    if (!inRange)
        return std::nullopt;
    if (inHighBand(lnb, frequency))
        return LnbSetting{lnb.highLo, true};
    return LnbSetting{lnb.lowLo, false};
}

bool toneForLo(const LnbType& lnb, int lo)
{
    return lnb.twoBands() && lo == lnb.highLo;
}

std::optional<int> contradictedOscillator(bool tone, int lo)
{
    std::optional<int> selected;
    for (const LnbType& lnb : offeredLnbTypes()) {
        // Example: tone on with lo 9750 on a 9750/10600 type gives toneForLo false, a
        // contradiction, so 10600 is kept unless a later type with 9750 as its high LO agrees and
        // clears it.
        if (!lnb.twoBands() || (lo != lnb.lowLo && lo != lnb.highLo))
            continue;
        if (toneForLo(lnb, lo) == tone)
            return std::nullopt;
        if (!selected)
            selected = tone ? lnb.highLo : lnb.lowLo;
    }
    return selected;
}

const LnbType& automaticLnbType(int frequency)
{
    // Looked up once; frequency 5000 exactly goes to EXTENDED.
    static const LnbType& cBand = requiredType("C-BAND");
    static const LnbType& extended = requiredType("EXTENDED");
    return frequency < CBandLimit ? cBand : extended;
}

}  // namespace toolbox::satellites
