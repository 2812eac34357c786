// The points of the contest, band by band. A band's points are
//   QsoPoints(band) for each QSO stored on it,
//   kRegionPoints for each distinct region worked on it, and
//   kPairPoints for each distinct station-and-mode worked on it;
// BandPoints adds them up, and the score is the sum over the bands.
#pragma once

#include <string_view>

#include "rules/rule_table.h"

namespace stats {

inline constexpr int kRegionPoints = 3;
inline constexpr int kPairPoints = 5;

// A QSO's points on a band that no row names.
inline constexpr int kQsoPoints = 1;

struct BandQsoPoints {
    std::string_view band;
    int points;
};

// The bands whose QSOs count other than kQsoPoints.
RuleTable<BandQsoPoints> QsoPointsByBand();

// The points of one QSO on the band (names compared exactly).
int QsoPoints(std::string_view band);

// The points of a band with these distinct counts.
int BandPoints(std::string_view band, int qsos, int regions, int pairs);

} // namespace stats
