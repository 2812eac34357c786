/*
 * Turns frequency texts into whole Hz by integer arithmetic, with no floating point.
 * ReadFreqInBand tries the units in the caller's order until a reading falls in a band.
 */
#include "host/logs/frequency.h"

#include <cstdint>

#include "rules/band_plan.h"

namespace stats::logs {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of fraction digits that are still whole Hz in the unit: six for MHz, three for kHz,
// none for Hz.
int DecimalsOf(FreqUnit unit) {
    switch (unit) {
    case FreqUnit::kMHz:
        return 6;
    case FreqUnit::kKHz:
        return 3;
    case FreqUnit::kHz:
        break;
    }
    return 0;
}

} // namespace

const char* UnitName(FreqUnit unit) {
    switch (unit) {
    case FreqUnit::kMHz:
        return "MHz";
    case FreqUnit::kKHz:
        return "kHz";
    case FreqUnit::kHz:
        break;
    }
    return "Hz";
}

bool ParseFreq(std::string_view text, FreqUnit unit, unsigned int& hz) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // A lone "." is refused, while "7." and ".5" are read.
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    // Works in 64 bits, so the 32-bit checks cannot overflow themselves. A whole part within 32
    // bits times 10^6 still fits.
    constexpr std::uint64_t kMax = 0xFFFFFFFFu;
    std::uint64_t value = 0;
    for (char c : whole) {
        if (!IsDigit(c)) {
            return false;
        }
        // Leading zeros keep the value small; anything else this large is
        // out of range whatever follows.
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > kMax) {
            return false;
        }
    }
    // The unit's decimals are whole Hz; the next one rounds, half up.
    const int decimals = DecimalsOf(unit);
    for (int i = 0; i < decimals; ++i) {
        value *= 10;
    }
    // scale starts at 10^(decimals-1), the weight of the first fraction digit. For "7.0305" kHz: 7
    // becomes 7000, the digits 0, 3 and 0 add 30, and the fourth digit '5' rounds up, giving 7031
    // Hz. Later digits are only checked to be digits.
    std::uint64_t scale = 1;
    for (int i = 1; i < decimals; ++i) {
        scale *= 10;
    }
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigit(c)) {
            return false;
        }
        const int at = static_cast<int>(i);
        if (at < decimals) {
            value += scale * static_cast<unsigned>(c - '0');
            scale /= 10;
        } else if (at == decimals && c >= '5') {
            value += 1;
        }
    }
    if (value > kMax) {
        return false;
    }
    hz = static_cast<unsigned int>(value);
    return true;
}

FreqReading ReadFreqInBand(std::string_view text, std::initializer_list<FreqUnit> units,
                           std::string_view band) {
    FreqReading reading;
    for (FreqUnit unit : units) {
        unsigned int hz = 0;
        if (!ParseFreq(text, unit, hz)) {
            continue;
        }
        // A named band is the only one checked. Otherwise the plan picks a band from hz, and when
        // it picks none the next unit is tried.
        const std::string holder = band.empty() ? BandOfFreq(hz) : std::string(band);
        if (!holder.empty() && BandHolds(holder, hz)) {
            reading.found = true;
            reading.hz = hz;
            reading.unit = unit;
            reading.band = holder;
            return reading;
        }
    }
    // When no unit gives a frequency in a band, found stays false and hz stays 0.
    return reading;
}

} // namespace stats::logs
