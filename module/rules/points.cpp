/*
 * Looks up a band's per-QSO points in a one-row table, falling back to kQsoPoints, then adds the
 * region and pair bonuses.
 */
#include "rules/points.h"

#include "rules/bands.h"

namespace stats {
namespace {

constexpr BandQsoPoints kQsoPointsByBand[] = {
    {band::k160m, 2},
};

} // namespace

RuleTable<BandQsoPoints> QsoPointsByBand() {
    return kQsoPointsByBand;
}

int QsoPoints(std::string_view band) {
    for (const BandQsoPoints& row : kQsoPointsByBand) {
        if (row.band == band) {
            return row.points;
        }
    }
    return kQsoPoints;
}

// For example, 160m with 10 QSOs, 4 regions and 3 pairs gives 2*10 + 3*4 + 5*3 = 47.
int BandPoints(std::string_view band, int qsos, int regions, int pairs) {
    return QsoPoints(band) * qsos + kRegionPoints * regions + kPairPoints * pairs;
}

} // namespace stats
