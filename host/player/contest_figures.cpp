/*
 * Reads the module's summary text into a table and turns the run's tally into the figures the
 * contest page shows. ReadSummary checks the text's shape and leaves `read` false on any mismatch.
 * WorkOutFigures builds the figures' band list, with the summary's bands first and then the stored
 * QSOs' other bands, and maps every per-band count of the tally onto it through `bandOf`. Rounds
 * are found by walking each kept hour minute by minute through RoundOf, then trimmed to run from
 * the first round with a QSO to the last. Repeat groups take their times from those rounds.
 */
#include "host/player/contest_figures.h"

#include <algorithm>
#include <map>

#include "rules/region.h"
#include "rules/round.h"

namespace stats::player {
namespace {

// Empty text gives one empty part, and adjacent separators give an empty part between them, so
// "a\t\tb" splits into "a", "" and "b"; the result is never empty.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        if (next == std::string_view::npos) {
            parts.push_back(text.substr(at));
            return parts;
        }
        parts.push_back(text.substr(at, next - at));
        at = next + separator.size();
    }
}

// Only spaces are trimmed; tabs stay, since they separate the fields.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// An optional leading minus, then at least one digit, so "" and "-" fail. The length is not
// limited, and the value is never converted here.
bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A line of a label and `count` numbers behind tabs. A label that holds a tab
// itself keeps it: the numbers are the last fields.
bool ReadRow(std::string_view line, std::size_t count, SummaryRow& row) {
    const std::vector<std::string_view> fields = Split(line, "\t");
    if (fields.size() < count + 1) {
        return false;
    }
    // The label takes every field but the last `count`. For example, with count 2, the line
    // "A\tB\t1\t2" has 4 fields, so labelFields is 2 and the label runs up to the second tab:
    // "A\tB".
    const std::size_t labelFields = fields.size() - count;
    std::size_t labelEnd = line.find('\t');
    // Each pass moves labelEnd to the next tab, so after the loop it sits on the labelFields-th
    // tab, the one that ends the label.
    for (std::size_t i = 1; i < labelFields; ++i) {
        labelEnd = line.find('\t', labelEnd + 1);
    }
    row.label = std::string(line.substr(0, labelEnd));
    row.cells.clear();
    for (std::size_t i = labelFields; i < fields.size(); ++i) {
        const std::string_view cell = TrimBlanks(fields[i]);
        if (!IsInteger(cell)) {
            return false;
        }
        // The cells keep the text as written, minus blanks. Because of the IsInteger check, a read
        // table holds only digits and an optional minus in its cells.
        row.cells.emplace_back(cell);
    }
    return true;
}

CivilTime StartOfHour(std::int64_t hour) {
    // Floors the hour to a day so that negative hours fall on the previous day: hour -1 gives day
    // -1 and hour 23, where plain division would give day 0 and hour -1.
    std::int64_t day = hour / 24;
    if (hour % 24 < 0) {
        day -= 1;
    }
    CivilTime t{};
    ToCivilTime(COleDateTime(static_cast<double>(day), COleDateTime::valid), t);
    t.hour = static_cast<int>(hour - day * 24);
    t.minute = 0;
    t.second = 0;
    return t;
}

// The rounds of the given hours, minute by minute by the module's own rule;
// `gapBefore` marks the hours that follow a stretch left out.
std::vector<RoundBar> RoundsOfHours(const std::vector<std::int64_t>& hours,
                                    const std::vector<bool>& gapBefore) {
    std::vector<RoundBar> bars;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        // A bar can carry on from the previous hour only when no gap lies between the hours; after
        // a gap, the running round resets, so even the same round number opens a new bar.
        bool gap = gapBefore[i];
        std::int64_t running = gap || bars.empty() ? kNoRound : bars.back().round;
        CivilTime minute = StartOfHour(hours[i]);
        for (minute.minute = 0; minute.minute < 60; ++minute.minute) {
            const std::int64_t round = RoundOf(minute);
            // A minute in no round breaks the run, so if the same round number shows up again
            // after it, a new bar is started.
            if (round == kNoRound) {
                running = kNoRound;
                continue;
            }
            if (round != running) {
                RoundBar bar;
                bar.round = round;
                bar.first = minute;
                // Only the first bar after a gap carries the mark; `gap` is cleared once it is
                // used.
                bar.afterGap = gap;
                gap = false;
                bars.push_back(bar);
                running = round;
            }
            // bars.back() exists here: either a bar was just pushed, or `round` equals a running
            // round that came from an existing bar.
            bars.back().minutes += 1;
        }
    }
    return bars;
}

} // namespace

SummaryTable ReadSummary(std::string_view text) {
    SummaryTable table;
    // The text has to end in "\r\n". Removing those two bytes keeps Split from giving an empty
    // last line.
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") {
        return table;
    }
    text.remove_suffix(2);
    const std::vector<std::string_view> lines = Split(text, "\r\n");
    // Four lines at least: title, column titles, totals and score, with zero or more band lines
    // between them. The first two lines must begin with a tab.
    if (lines.size() < 4 || lines[0].empty() || lines[0][0] != '\t' || lines[1].empty() ||
        lines[1][0] != '\t') {
        return table;
    }
    table.title = std::string(lines[0].substr(1));
    // Split never returns an empty list, so a read table has at least one column, and ReadRow then
    // requires at least one number in every row.
    for (const std::string_view column : Split(lines[1].substr(1), "\t")) {
        table.columns.emplace_back(column);
    }
    const std::size_t count = table.columns.size();
    // Every line from the third up to, but not including, the last two is a band. A single
    // malformed band line empties the whole table.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
        SummaryRow row;
        if (!ReadRow(lines[i], count, row)) {
            return SummaryTable();
        }
        table.bands.push_back(row);
    }
    // The score line is read with one number; everything before its last field counts as its
    // label.
    if (!ReadRow(lines[lines.size() - 2], count, table.total) ||
        !ReadRow(lines.back(), 1, table.score)) {
        return SummaryTable();
    }
    table.read = true;
    return table;
}

ContestFigures WorkOutFigures(const PlayerRun& input, const SummaryTable& summary) {
    const RunTally& tally = input.tally;
    const OutcomeCounts& counts = tally.Counts();
    ContestFigures f;
    f.records = counts.records;
    f.notPlayed = counts.notPlayed;
    f.stored = counts.stored;
    f.refusedWithLine = counts.refusedWithLine;
    f.refusedNoRegion = counts.refusedNoRegion;
    f.alreadyHeld = counts.alreadyHeld;

    // The summary's bands, then the stored QSOs' others as first seen;
    // `bandOf` takes the tally's band index to the figures' one.
    std::map<std::string, std::size_t> bandIndex;
    // emplace succeeds only for a new name, which takes the next index; a repeated name returns
    // the index it got first.
    auto addBand = [&](const std::string& band) {
        if (bandIndex.emplace(band, f.bands.size()).second) {
            f.bands.push_back(band);
        }
        return bandIndex.at(band);
    };
    for (const SummaryRow& row : summary.bands) {
        addBand(row.label);
    }
    // bandOf[i] is the figures' index of the tally's band i. It follows the order of StoredBands,
    // so it has to be filled before any tally vector is mapped.
    std::vector<std::size_t> bandOf;
    for (const std::string& band : tally.StoredBands()) {
        bandOf.push_back(addBand(band));
    }
    const std::size_t bandCount = f.bands.size();
    // Counts are added, not assigned, so tally bands that map to one figures' band add up.
    auto inFigureBands = [&](const std::vector<int>& perTallyBand) {
        std::vector<int> perBand(bandCount, 0);
        for (std::size_t b = 0; b < perTallyBand.size(); ++b) {
            perBand[bandOf[b]] += perTallyBand[b];
        }
        return perBand;
    };
    f.qsosPerBand = inFigureBands(tally.QsosPerBand());

    f.regions = RegionCodes();
    f.regionCount.assign(f.regions.size(), std::vector<int>(bandCount, 0));
    // Regions past the end of either list are dropped; regions the tally lacks keep their zero
    // row.
    for (std::size_t r = 0; r < tally.RegionCount().size() && r < f.regions.size(); ++r) {
        f.regionCount[r] = inFigureBands(tally.RegionCount()[r]);
    }
    f.workedPerBand.assign(bandCount, 0);
    // A region adds 1 to each band it was worked on, and 1 to workedOnAnyBand if it was worked
    // anywhere. For example, 2 QSOs on 40m and none elsewhere add 1 to 40m and 1 to the total.
    for (const std::vector<int>& counts : f.regionCount) {
        bool any = false;
        for (std::size_t b = 0; b < bandCount; ++b) {
            if (counts[b] > 0) {
                f.workedPerBand[b] += 1;
                any = true;
            }
        }
        f.workedOnAnyBand += any ? 1 : 0;
    }
    for (const auto& [name, perBand] : tally.Modes()) {
        ModeRow row;
        row.mode = name;
        row.perBand = inFigureBands(perBand);
        for (const int count : row.perBand) {
            row.total += count;
        }
        f.modes.push_back(row);
    }
    // A stable sort keeps the tally's own order among modes with equal totals.
    std::stable_sort(f.modes.begin(), f.modes.end(),
                     [](const ModeRow& a, const ModeRow& b) { return a.total > b.total; });

    // Rounds: the hours with a QSO and the short stretches between them.
    f.outsideRounds = tally.OutsideRounds();
    f.undated = tally.Undated();
    std::vector<std::int64_t> hours;
    std::vector<bool> gapBefore;
    for (const std::int64_t hour : tally.Hours()) {
        // An empty stretch of more than kMaxEmptyHours hours is skipped and marked as a gap. With
        // 3, the hours 10 and 14 (3 empty hours between) get 11, 12 and 13 filled in, while 10 and
        // 15 (4 empty hours) do not.
        if (!hours.empty() && hour - hours.back() - 1 > kMaxEmptyHours) {
            hours.push_back(hour);
            gapBefore.push_back(true);
            continue;
        }
        // Fills the hours between the previous one and this one, inclusive; for the first hour,
        // only the hour itself. A repeated hour adds nothing, because h starts past it.
        for (std::int64_t h = hours.empty() ? hour : hours.back() + 1; h <= hour; ++h) {
            hours.push_back(h);
            gapBefore.push_back(false);
        }
    }
    f.rounds = RoundsOfHours(hours, gapBefore);
    for (RoundBar& bar : f.rounds) {
        const auto counted = tally.Rounds().find(bar.round);
        // A round that no stored QSO falls in gets zeros, which shows as an empty bar.
        bar.perBand = counted == tally.Rounds().end() ? std::vector<int>(bandCount, 0)
                                                      : inFigureBands(counted->second);
        for (const int count : bar.perBand) {
            bar.total += count;
        }
    }
    // The period runs from the first QSO's round to the last one's.
    while (!f.rounds.empty() && f.rounds.back().total == 0) {
        f.rounds.pop_back();
    }
    const auto first = std::find_if(f.rounds.begin(), f.rounds.end(),
                                    [](const RoundBar& bar) { return bar.total > 0; });
    f.rounds.erase(f.rounds.begin(), first);

    // Repeats: the same call and mode stored twice or more in one round.
    for (const RoundRepeat& repeat : tally.Repeats()) {
        RepeatGroup group;
        // Starts from the first bar (or a default RoundBar when there are no rounds) and takes the
        // times of any bar with the repeat's round; when several match, the last one wins.
        group.round = f.rounds.empty() ? RoundBar() : f.rounds[0];
        for (const RoundBar& bar : f.rounds) {
            if (bar.round == repeat.round) {
                group.round = bar;
            }
        }
        // Counts are cleared because a group shows only the round's times.
        group.round.perBand.clear();
        group.round.total = 0;
        group.call = repeat.call;
        group.mode = repeat.mode;
        group.qsos = repeat.qsos;
        for (RoundQso& qso : group.qsos) {
            // The QSOs arrive with the tally's band index and are mapped to the figures' band
            // here, the one QsoLine looks up.
            qso.band = bandOf[qso.band];
        }
        f.repeats.push_back(group);
    }
    return f;
}

} // namespace stats::player
