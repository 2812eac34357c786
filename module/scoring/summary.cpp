/*
 * Builds the tab-separated summary text: a header, one line per band in band order with the
 * tally's counts and the band points, a Total line, and then the score line.
 */
#include "scoring/summary.h"

#include <cstdio>
#include <string_view>

#include "rules/contest.h"
#include "rules/points.h"
#include "scoring/band_order.h"

namespace stats {
namespace {

void AppendLine(std::string& text, std::string_view label, int a, int b, int c, int d) {
    char numbers[64];
    // Each int prints at most 11 characters, so four of them with their tabs, spaces and line end
    // fit in 64 bytes.
    std::snprintf(numbers, sizeof numbers, "\t %i\t %i\t %i\t %i\r\n", a, b, c, d);
    text.append(label);
    text.append(numbers);
}

} // namespace

Summary WriteSummary(const ScoreTally& tally, BandList& bands, std::size_t qsoCount) {
    Summary summary;
    std::string& text = summary.text;
    text = std::string("\t") + kContestName + "\r\n\tQSOs\tPoints\tCW\tSSB\r\n";

    // The ordering happens on the caller's list, so that list stays reordered after the summary is
    // written.
    OrderBands(bands);
    int totalPoints = 0;
    int totalCw = 0;
    int totalSsb = 0;
    for (const std::string& band : bands) {
        const BandCounts counts = tally.CountsOf(band);
        const int points = BandPoints(band, counts.qsos, counts.regions, counts.pairs);
        AppendLine(text, band, counts.qsos, points, counts.cw, counts.ssb);
        totalPoints += points;
        totalCw += counts.cw;
        totalSsb += counts.ssb;
    }
    // Points, CW and SSB are summed over the band lines, but the QSO total is qsoCount, so it can
    // be larger than the sum of the band QSO counts.
    AppendLine(text, "Total", static_cast<int>(qsoCount), totalPoints, totalCw, totalSsb);
    char score[32];
    std::snprintf(score, sizeof score, "Score\t %i\r\n", totalPoints);
    text.append(score);
    summary.score = totalPoints;
    return summary;
}

} // namespace stats
