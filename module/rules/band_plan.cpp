/*
 * Answers band questions from the band plan table by scanning it in order: BandOfFreq maps a
 * frequency in Hz to the name of the first band whose edges hold it, and Find, shared by
 * IsPlanBand and BandHolds, looks up a band's edges by its name.
 */
#include "rules/band_plan.h"

#include "rules/bands.h"

namespace stats {
namespace {

// ADIF's band table up to 13 cm.
constexpr BandEdges kBandPlan[] = {
    {band::k2190m, 135700, 137800},          {band::k630m, 472000, 479000},
    {band::k560m, 501000, 504000},           {band::k160m, 1800000, 2000000},
    {band::k80m, 3500000, 4000000},          {band::k60m, 5060000, 5450000},
    {band::k40m, 7000000, 7300000},          {band::k30m, 10100000, 10150000},
    {band::k20m, 14000000, 14350000},        {band::k17m, 18068000, 18168000},
    {band::k15m, 21000000, 21450000},        {band::k12m, 24890000, 24990000},
    {band::k10m, 28000000, 29700000},        {band::k8m, 40000000, 45000000},
    {band::k6m, 50000000, 54000000},         {band::k5m, 54000001, 69900000},
    {band::k4m, 70000000, 71000000},         {band::k2m, 144000000, 148000000},
    {band::k1_25m, 222000000, 225000000},    {band::k70cm, 420000000, 450000000},
    {band::k33cm, 902000000, 928000000},     {band::k23cm, 1240000000, 1300000000},
    {band::k13cm, 2300000000u, 2450000000u},
};

// Exact, case-sensitive match, so "160M" finds nothing; returns a pointer into the static table,
// valid for the whole run.
const BandEdges* Find(std::string_view name) {
    for (const BandEdges& edges : kBandPlan) {
        if (name == edges.band) {
            return &edges;
        }
    }
    return nullptr;
}

} // namespace

RuleTable<BandEdges> BandPlan() {
    return kBandPlan;
}

// Both edges count, so 14350000 Hz gives "20m", while 14350001 Hz, between 20m and 17m, gives an
// empty string.
std::string BandOfFreq(unsigned int hz) {
    for (const BandEdges& edges : kBandPlan) {
        if (hz >= edges.lowHz && hz <= edges.highHz) {
            return std::string(edges.band);
        }
    }
    return std::string();
}

bool IsPlanBand(std::string_view band) {
    return Find(band) != nullptr;
}

// An unknown band name gives false whatever the frequency.
bool BandHolds(std::string_view band, unsigned int hz) {
    const BandEdges* found = Find(band);
    return found != nullptr && hz >= found->lowHz && hz <= found->highHz;
}

} // namespace stats
