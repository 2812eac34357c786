// The band plan: ADIF's band names with their edges, as far as a 32-bit
// count of Hz reaches. Every reading of a frequency (ADIF's FREQ, a Cabrillo
// QSO line) and every band taken from one goes by this table.
#pragma once

#include <string>
#include <string_view>

#include "rules/rule_table.h"

namespace stats {

struct BandEdges {
    std::string_view band; // rules/bands.h
    unsigned int lowHz;
    unsigned int highHz; // included
};

// From the lowest band up, none overlapping.
RuleTable<BandEdges> BandPlan();

// The band ("160m", "70cm") that holds the frequency, edges included; empty
// for a frequency outside every band.
std::string BandOfFreq(unsigned int hz);

// True for a band name of the plan (as ADIF writes them, in lower case).
bool IsPlanBand(std::string_view band);

// True when the band of the plan holds the frequency.
bool BandHolds(std::string_view band, unsigned int hz);

} // namespace stats
