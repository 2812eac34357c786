/*
 * Maps frequencies in hertz to band names and back through one fixed table of inclusive ranges,
 * searched in table order. BandOfFreq finds the band holding a frequency, while IsPlanBand and
 * BandHolds look a band up by its exact name through Find.
 */
#include "host/logs/band_plan.h"

namespace stats::logs {
namespace {

// Both limits are inclusive hertz; the top of 13 cm, 2450000000, passes the range of a 32-bit int
// and is written with the u suffix.
struct Band {
    const char* name;
    unsigned int lowHz;
    unsigned int highHz;
};

// ADIF's band table up to 13 cm.
constexpr Band kBands[] = {
    {"2190m", 135700, 137800},          {"630m", 472000, 479000},
    {"560m", 501000, 504000},           {"160m", 1800000, 2000000},
    {"80m", 3500000, 4000000},          {"60m", 5060000, 5450000},
    {"40m", 7000000, 7300000},          {"30m", 10100000, 10150000},
    {"20m", 14000000, 14350000},        {"17m", 18068000, 18168000},
    {"15m", 21000000, 21450000},        {"12m", 24890000, 24990000},
    {"10m", 28000000, 29700000},        {"8m", 40000000, 45000000},
    {"6m", 50000000, 54000000},         {"5m", 54000001, 69900000},
    {"4m", 70000000, 71000000},         {"2m", 144000000, 148000000},
    {"1.25m", 222000000, 225000000},    {"70cm", 420000000, 450000000},
    {"33cm", 902000000, 928000000},     {"23cm", 1240000000, 1300000000},
    {"13cm", 2300000000u, 2450000000u},
};

// The match is exact and case-sensitive: "20M" or " 20m" finds nothing.
const Band* Find(std::string_view name) {
    for (const Band& band : kBands) {
        if (name == band.name) {
            return &band;
        }
    }
    return nullptr;
}

} // namespace

// The first range holding hz wins: 54000000, the top of 6m, gives "6m", since 5m starts one hertz
// above it. A frequency in no range gives an empty string.
std::string BandOfFreq(unsigned int hz) {
    for (const Band& band : kBands) {
        if (hz >= band.lowHz && hz <= band.highHz) {
            return band.name;
        }
    }
    return std::string();
}

bool IsPlanBand(std::string_view band) {
    return Find(band) != nullptr;
}

// Gives false both for an unknown name and for a frequency outside the named band.
bool BandHolds(std::string_view band, unsigned int hz) {
    const Band* found = Find(band);
    return found != nullptr && hz >= found->lowHz && hz <= found->highHz;
}

} // namespace stats::logs
