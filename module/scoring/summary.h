// The score summary: per-band QSOs, points and mode counts, totals, score.
#pragma once

#include <cstddef>
#include <string>

#include "log/qso_log.h"
#include "scoring/score_tally.h"

namespace stats {

struct Summary {
    std::string text; // lines end in "\r\n"
    int score = 0;
};

// Orders the band list and writes a line for every band of it from the
// tallies, then the totals, whose QSO count is `qsoCount` (the size of the
// log, records without a call included). Each band's points are BandPoints
// (rules/points.h) of its counts.
Summary WriteSummary(const ScoreTally& tally, BandList& bands, std::size_t qsoCount);

} // namespace stats
