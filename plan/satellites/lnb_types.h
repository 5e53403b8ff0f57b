// SPDX-License-Identifier: GPL-3.0-or-later
// The LNB types the Linux DVB library knows, as far as a plan can use them:
// one oscillator, or two with a switch frequency between the bands. Types
// whose oscillator follows the polarisation, or that the library lists
// without frequencies, cannot be written as a plan's LO and are not offered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolbox::satellites {

struct FrequencyRange {
    int low = 0;  // MHz, both ends included
    int high = 0;
};

struct LnbType {
    std::string alias;        // "EXTENDED", "C-BAND"
    std::string description;  // the library's name for it
    int lowLo = 0;            // MHz
    int highLo = 0;           // MHz; 0 for one oscillator
    int switchFrequency = 0;  // MHz; 0 for one oscillator
    std::vector<FrequencyRange> ranges;

    bool twoBands() const { return switchFrequency != 0; }
};

// The offered types, in the library's order.
const std::vector<LnbType>& offeredLnbTypes();

// The offered type of that alias (any case); nothing for another name.
std::optional<LnbType> findLnbType(std::string_view alias);

// Whether `frequency` (MHz) lies in the high band of `lnb`: at or above its
// switch frequency, where the 22 kHz tone selects the high oscillator.
bool inHighBand(const LnbType& lnb, int frequency);

// The LO and the 22 kHz tone that receive `frequency` (MHz) through `lnb`:
// with two bands, the high oscillator and the tone at or above the switch
// frequency; nothing when the frequency lies outside the LNB's ranges.
struct LnbSetting {
    int lo = 0;
    bool tone = false;
};
std::optional<LnbSetting> lnbSetting(const LnbType& lnb, int frequency);

// The 22 kHz tone that goes with oscillator `lo` on `lnb`: on for its high
// oscillator, off for any other.
bool toneForLo(const LnbType& lnb, int lo);

// When `tone` contradicts oscillator `lo` on every switched type that has
// that oscillator (the tone on with a low oscillator, off with a high one):
// the oscillator of the band the tone selects on the first such type.
// Nothing when the two agree on one of them, or when no switched type has
// that oscillator.
std::optional<int> contradictedOscillator(bool tone, int lo);

// What "auto" chooses: C-BAND below 5000 MHz, EXTENDED above.
const LnbType& automaticLnbType(int frequency);

}  // namespace toolbox::satellites
