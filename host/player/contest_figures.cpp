#include "host/player/contest_figures.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "rules/region.h"
#include "rules/round.h"

namespace stats::player {
namespace {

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

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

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
    const std::size_t labelFields = fields.size() - count;
    std::size_t labelEnd = line.find('\t');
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
        row.cells.emplace_back(cell);
    }
    return true;
}

// Hours counted from 30 December 1899, 00:00; whole OLE days are exact
// before that date too.
std::int64_t HourNumber(const CivilTime& t) {
    const auto day = static_cast<std::int64_t>(OleTime(t.year, t.month, t.day).m_dt);
    return day * 24 + t.hour;
}

CivilTime StartOfHour(std::int64_t hour) {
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
        bool gap = gapBefore[i];
        std::int64_t running = gap || bars.empty() ? kNoRound : bars.back().round;
        CivilTime minute = StartOfHour(hours[i]);
        for (minute.minute = 0; minute.minute < 60; ++minute.minute) {
            const std::int64_t round = RoundOf(minute);
            if (round == kNoRound) {
                running = kNoRound;
                continue;
            }
            if (round != running) {
                RoundBar bar;
                bar.round = round;
                bar.first = minute;
                bar.afterGap = gap;
                gap = false;
                bars.push_back(bar);
                running = round;
            }
            bars.back().minutes += 1;
        }
    }
    return bars;
}

} // namespace

SummaryTable ReadSummary(std::string_view text) {
    SummaryTable table;
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") {
        return table;
    }
    text.remove_suffix(2);
    const std::vector<std::string_view> lines = Split(text, "\r\n");
    if (lines.size() < 4 || lines[0].empty() || lines[0][0] != '\t' || lines[1].empty() ||
        lines[1][0] != '\t') {
        return table;
    }
    table.title = std::string(lines[0].substr(1));
    for (const std::string_view column : Split(lines[1].substr(1), "\t")) {
        table.columns.emplace_back(column);
    }
    const std::size_t count = table.columns.size();
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
        SummaryRow row;
        if (!ReadRow(lines[i], count, row)) {
            return SummaryTable();
        }
        table.bands.push_back(row);
    }
    if (!ReadRow(lines[lines.size() - 2], count, table.total) ||
        !ReadRow(lines.back(), 1, table.score)) {
        return SummaryTable();
    }
    table.read = true;
    return table;
}

ContestFigures WorkOutFigures(const PlayerRun& input, const SummaryTable& summary) {
    ContestFigures f;
    std::vector<const RecordAccount*> stored;
    for (const RecordAccount& q : input.records) {
        f.records += 1;
        switch (q.outcome) {
        case RecordOutcome::kNotPlayed:
            f.notPlayed += 1;
            break;
        case RecordOutcome::kAccepted:
            f.stored += 1;
            stored.push_back(&q);
            break;
        case RecordOutcome::kRefusedWithLine:
            f.refusedWithLine += 1;
            break;
        case RecordOutcome::kRefusedNoRegion:
            f.refusedNoRegion += 1;
            break;
        case RecordOutcome::kAlreadyHeld:
            f.alreadyHeld += 1;
            break;
        }
    }

    std::map<std::string, std::size_t> bandIndex;
    auto addBand = [&](const std::string& band) {
        if (bandIndex.emplace(band, f.bands.size()).second) {
            f.bands.push_back(band);
        }
    };
    for (const SummaryRow& row : summary.bands) {
        addBand(row.label);
    }
    for (const RecordAccount* q : stored) {
        addBand(q->band);
    }
    const std::size_t bandCount = f.bands.size();
    f.qsosPerBand.assign(bandCount, 0);

    f.regions = RegionCodes();
    std::map<std::string_view, std::size_t> regionIndex;
    for (std::size_t r = 0; r < f.regions.size(); ++r) {
        regionIndex.emplace(f.regions[r], r);
    }
    f.regionCount.assign(f.regions.size(), std::vector<int>(bandCount, 0));

    std::map<std::string, ModeRow> modes;
    for (const RecordAccount* q : stored) {
        const std::size_t band = bandIndex.at(q->band);
        f.qsosPerBand[band] += 1;
        if (const auto it = regionIndex.find(q->region); it != regionIndex.end()) {
            f.regionCount[it->second][band] += 1;
        }
        ModeRow& mode = modes[q->mode];
        mode.mode = q->mode;
        mode.perBand.resize(bandCount, 0);
        mode.perBand[band] += 1;
        mode.total += 1;
    }
    f.workedPerBand.assign(bandCount, 0);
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
    for (auto& [name, row] : modes) {
        f.modes.push_back(row);
    }
    std::stable_sort(f.modes.begin(), f.modes.end(),
                     [](const ModeRow& a, const ModeRow& b) { return a.total > b.total; });

    // Rounds: the hours with a QSO and the short stretches between them.
    struct Placed {
        const RecordAccount* qso;
        std::int64_t round;
        std::size_t band;
    };
    std::vector<Placed> placed;
    std::set<std::int64_t> qsoHours;
    for (const RecordAccount* q : stored) {
        CivilTime t{};
        if (!ToCivilTime(q->time, t)) {
            f.undated += 1;
            continue;
        }
        const std::int64_t round = RoundOf(q->time);
        if (round == kNoRound) {
            f.outsideRounds += 1;
            continue;
        }
        placed.push_back({q, round, bandIndex.at(q->band)});
        qsoHours.insert(HourNumber(t));
    }
    std::vector<std::int64_t> hours;
    std::vector<bool> gapBefore;
    for (const std::int64_t hour : qsoHours) {
        if (!hours.empty() && hour - hours.back() - 1 > kMaxEmptyHours) {
            hours.push_back(hour);
            gapBefore.push_back(true);
            continue;
        }
        for (std::int64_t h = hours.empty() ? hour : hours.back() + 1; h <= hour; ++h) {
            hours.push_back(h);
            gapBefore.push_back(false);
        }
    }
    f.rounds = RoundsOfHours(hours, gapBefore);
    std::map<std::int64_t, std::size_t> barOfRound;
    for (std::size_t i = 0; i < f.rounds.size(); ++i) {
        f.rounds[i].perBand.assign(bandCount, 0);
        barOfRound.emplace(f.rounds[i].round, i);
    }
    for (const Placed& p : placed) {
        RoundBar& bar = f.rounds[barOfRound.at(p.round)];
        bar.perBand[p.band] += 1;
        bar.total += 1;
    }
    // The period runs from the first QSO's round to the last one's.
    while (!f.rounds.empty() && f.rounds.back().total == 0) {
        f.rounds.pop_back();
    }
    const auto first = std::find_if(f.rounds.begin(), f.rounds.end(),
                                    [](const RoundBar& bar) { return bar.total > 0; });
    f.rounds.erase(f.rounds.begin(), first);

    // Repeats: the same call and mode stored twice or more in one round.
    std::map<std::tuple<std::int64_t, std::string, std::string>, std::vector<const RecordAccount*>>
        byRound;
    std::vector<std::tuple<std::int64_t, std::string, std::string>> firstSeen;
    for (const Placed& p : placed) {
        auto key = std::make_tuple(p.round, p.qso->call, p.qso->mode);
        std::vector<const RecordAccount*>& group = byRound[key];
        if (group.empty()) {
            firstSeen.push_back(key);
        }
        group.push_back(p.qso);
    }
    for (const auto& key : firstSeen) {
        const std::vector<const RecordAccount*>& group = byRound.at(key);
        if (group.size() < 2) {
            continue;
        }
        RepeatGroup repeat;
        repeat.round = f.rounds[0];
        for (const RoundBar& bar : f.rounds) {
            if (bar.round == std::get<0>(key)) {
                repeat.round = bar;
            }
        }
        repeat.round.perBand.clear();
        repeat.round.total = 0;
        repeat.qsos = group;
        f.repeats.push_back(repeat);
    }
    return f;
}

} // namespace stats::player
