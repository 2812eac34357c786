// Frequencies as logs write them: a decimal number in MHz (ADIF's FREQ), in
// kHz (a Cabrillo QSO line), and, from some exporters, in Hz. When the unit
// a field should have gives no frequency of the QSO's band, the others are
// tried against the band plan.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace stats::logs {

enum class FreqUnit { kMHz, kKHz, kHz };

// "MHz", "kHz" or "Hz".
const char* UnitName(FreqUnit unit);

// `text` as a decimal number (digits, at most one '.') of `unit`, in Hz
// rounded to the nearest, half up; false for anything else and for a value
// beyond 32 bits.
bool ParseFreq(std::string_view text, FreqUnit unit, unsigned int& hz);

struct FreqReading {
    bool found = false;
    unsigned int hz = 0;
    FreqUnit unit = FreqUnit::kMHz;
    std::string band; // the band of the plan that holds it
};

// The first of `units`, in their order, in which `text` is a frequency of
// `band`, or of any band of the plan when `band` is empty.
FreqReading ReadFreqInBand(std::string_view text, std::initializer_list<FreqUnit> units,
                           std::string_view band);

} // namespace stats::logs
