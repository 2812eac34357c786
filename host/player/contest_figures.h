// The figures of the contest page, worked out from its input: the module's
// summary read as a table, and from what the run tallied of its records,
// regions by band, QSOs per round, modes and the repeats in a round. Only
// stored QSOs count in them; the summary's numbers are read, never
// recomputed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ole_date_time.h"
#include "host/player/contest_page.h"

namespace stats::player {

struct SummaryRow {
    std::string label;              // as the module wrote it
    std::vector<std::string> cells; // the numbers as written, blanks trimmed
};

// GetResult0's text: a title line and a line of column titles, each behind a
// tab, then one line per band in the module's order, the totals line and the
// score line; every line ends in "\r\n" and every field after the first
// stands behind a tab.
struct SummaryTable {
    bool read = false; // false when the text has not that shape
    std::string title;
    std::vector<std::string> columns;
    std::vector<SummaryRow> bands;
    SummaryRow total;
    SummaryRow score;
};

SummaryTable ReadSummary(std::string_view text);

// One 20-minute round of the contest period.
struct RoundBar {
    std::int64_t round = 0; // RoundOf
    CivilTime first{};      // its first minute
    int minutes = 0;        // how many minutes it spans
    std::vector<int> perBand;
    int total = 0;
    bool afterGap = false; // hours without a QSO are left out before it
};

struct ModeRow {
    std::string mode;
    std::vector<int> perBand;
    int total = 0;
};

// Stored QSOs of one call and mode in one round: the round check warns of
// every one after the first.
struct RepeatGroup {
    RoundBar round; // its times; no counts
    std::string call;
    std::string mode;
    std::vector<RoundQso> qsos; // `band` in the figures' bands
};

struct ContestFigures {
    // Records by outcome.
    int records = 0;
    int notPlayed = 0;
    int stored = 0;
    int refusedWithLine = 0;
    int refusedNoRegion = 0;
    int alreadyHeld = 0;

    // The summary's bands in the module's order, then any other band of a
    // stored QSO in the order first seen.
    std::vector<std::string> bands;
    std::vector<int> qsosPerBand;

    std::vector<std::string_view> regions;     // the region table's codes, in its order
    std::vector<std::vector<int>> regionCount; // [region][band]: stored QSOs
    std::vector<int> workedPerBand;            // regions worked on each band
    int workedOnAnyBand = 0;

    // From the round of the first stored QSO to that of the last; a stretch
    // of more than kMaxEmptyHours whole hours without a QSO is left out.
    std::vector<RoundBar> rounds;
    int outsideRounds = 0; // stored QSOs at a minute that is in no round
    int undated = 0;       // stored QSOs without a valid date-time

    std::vector<ModeRow> modes; // most QSOs first
    std::vector<RepeatGroup> repeats;
};

constexpr int kMaxEmptyHours = 3;

ContestFigures WorkOutFigures(const PlayerRun& input, const SummaryTable& summary);

} // namespace stats::player
