#include "host/robot/check/contest_score.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "host/logs/country_prefix.h"
#include "log/qso_entry.h"
#include "log/qso_log.h"
#include "log/ubn_file.h"
#include "rules/points.h"
#include "rules/region.h"
#include "scoring/score_tally.h"
#include "scoring/summary.h"

namespace stats::robot {
namespace {

COleDateTime OleTimeOf(std::int64_t minutes) {
    const CivilTime t = CivilOfMinutes(minutes);
    return OleTime(t.year, t.month, t.day, t.hour, t.minute, 0);
}

// The arguments the host would have passed for the QSO; views of its texts
// and of `countryPrefix`, which the host derives from the call.
QsoReport ReportOf(const RobotQso& qso, const COleDateTime& time,
                   const std::string& countryPrefix) {
    QsoReport report;
    report.workedCall = qso.call;
    report.qsoTime = time;
    report.freqHz = qso.freqKhz * 1000u;
    report.mode = qso.HostMode();
    report.rstSent = qso.rstSent;
    report.rstRcvd = qso.rstRcvd;
    report.exchSent = qso.exchSent;
    report.exchRcvd = qso.exchRcvd;
    report.countryPrefix = countryPrefix;
    report.band = qso.band;
    return report;
}

// A region code's number: its place among the module's codes (as stored).
int RegionNumber(const std::string& region) {
    static const std::unordered_map<std::string, int> numbers = [] {
        std::unordered_map<std::string, int> byCode;
        for (const std::string_view code : RegionCodes()) {
            // The code as RegionOfQso gives it: upper case, trimmed.
            std::string stored;
            for (const char c : code) {
                stored += AsciiUpper(c);
            }
            byCode.emplace(std::string(TrimWhiteSpace(stored)), static_cast<int>(byCode.size()));
        }
        return byCode;
    }();
    const auto at = numbers.find(region);
    if (at == numbers.end() || numbers.size() > 128) {
        throw std::logic_error("a region the module's table does not hold: " + region);
    }
    return at->second;
}

} // namespace

std::string ModuleRefusal(const RobotQso& qso) {
    if (!IsContestMode(qso.HostMode())) {
        return "not a contest mode: " +
               std::string(qso.modeCode.empty() ? qso.HostMode() : std::string_view(qso.modeCode));
    }
    if (qso.exchRcvd.empty() || qso.exchSent.empty()) {
        return "no exchange";
    }
    // The region rule reads the call and its country prefix only (the
    // report holds views of them).
    const std::string countryPrefix = logs::CountryPrefixOfCall(qso.call);
    QsoReport report;
    report.workedCall = qso.call;
    report.countryPrefix = countryPrefix;
    std::string region;
    if (!RegionOfQso(report, region)) {
        return "a home-country call that names no region";
    }
    return std::string();
}

long long ContestScore(const std::vector<const RobotQso*>& qsos) {
    // The module's own log, tallies and summary: a QSO counts here exactly
    // when the module would store it, equal records once.
    QsoLog log;
    ScoreTally tally(log);
    BandList bands;
    UbnFile ubn; // never opened: refusals leave no line
    for (const RobotQso* qso : qsos) {
        if (qso->xQso || !qso->refusal.empty()) {
            continue;
        }
        const std::string countryPrefix = logs::CountryPrefixOfCall(qso->call);
        AddQso(log, bands, ubn, ReportOf(*qso, OleTimeOf(qso->minutes), countryPrefix));
    }
    return WriteSummary(tally, bands, log.size()).score;
}

long long ContestScore(const std::vector<RobotQso>& qsos) {
    std::vector<const RobotQso*> all;
    all.reserve(qsos.size());
    for (const RobotQso& qso : qsos) {
        all.push_back(&qso);
    }
    return ContestScore(all);
}

int QsoPoints(const RobotQso& qso) {
    return stats::QsoPoints(qso.band);
}

// The module's own steps of AddQso, but for the log's insert: those that
// need more than the call.
static bool TakenBeforeItsRegion(const RobotQso& qso) {
    return !qso.xQso && qso.refusal.empty() && !qso.call.empty() && IsContestMode(qso.HostMode()) &&
           !qso.exchRcvd.empty() && !qso.exchSent.empty();
}

CallScore CallScoreOf(std::string_view call) {
    CallScore score;
    QsoReport report;
    report.workedCall = call;
    const std::string countryPrefix = logs::CountryPrefixOfCall(call);
    report.countryPrefix = countryPrefix;
    std::string region;
    if (!RegionOfQso(report, region)) {
        return score;
    }
    if (!region.empty()) {
        score.region = RegionNumber(region);
    }
    score.stored = true;
    return score;
}

LineScore LineScoreOf(const RobotQso& qso, const CallScore& call) {
    LineScore score;
    if (!TakenBeforeItsRegion(qso) || !call.stored) {
        return score;
    }
    score.region = call.region;
    score.stored = true;
    score.points = stats::QsoPoints(std::string_view(qso.band));
    return score;
}

LineScore LineScoreOf(const RobotQso& qso) {
    if (!TakenBeforeItsRegion(qso)) {
        return LineScore();
    }
    return LineScoreOf(qso, CallScoreOf(qso.call));
}

long long SummedScore(const std::vector<RobotQso>& qsos, const std::vector<LineScore>& scores,
                      const std::vector<std::uint32_t>& credited) {
    // The lines by their band, station and mode (a hash of them first, so
    // that the texts are compared only where they are most likely equal):
    // each such run is one of the band's pairs, and identical records can
    // only be within a run.
    struct Entry {
        std::size_t hash;
        std::uint32_t q;
    };
    auto entryKey = [&qsos](std::uint32_t q) {
        const RobotQso& r = qsos[q];
        return std::make_tuple(std::string_view(r.band), std::string_view(r.call), r.HostMode());
    };
    std::vector<Entry> entries;
    entries.reserve(credited.size());
    const std::hash<std::string_view> hash;
    for (const std::uint32_t q : credited) {
        if (scores[q].stored) {
            const RobotQso& r = qsos[q];
            entries.push_back(
                {hash(r.call) ^ (hash(r.band) * 31) ^ (hash(r.HostMode()) * 1009), q});
        }
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
        if (x.hash != y.hash) {
            return x.hash < y.hash;
        }
        const auto kx = entryKey(x.q);
        const auto ky = entryKey(y.q);
        return kx < ky || (kx == ky && x.q < y.q);
    });
    // The rest of a record: the region and the pair's call follow from the
    // call, the time is the minute (as the module's is).
    auto rest = [&qsos](std::uint32_t q) {
        const RobotQso& r = qsos[q];
        return std::make_tuple(std::string_view(r.rstRcvd), std::string_view(r.rstSent),
                               std::string_view(r.exchRcvd), std::string_view(r.exchSent),
                               (r.freqKhz * 1000u) / 1000u, r.minutes);
    };
    long long score = 0;
    std::vector<std::string_view> bands;               // as first met
    std::vector<std::array<std::uint64_t, 2>> regions; // by band: the regions worked there
    std::size_t runStart = 0;
    std::size_t band = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::uint32_t q = entries[k].q;
        const bool newRun = k == 0 || entries[k - 1].hash != entries[k].hash ||
                            entryKey(entries[k - 1].q) != entryKey(q);
        if (newRun) {
            runStart = k;
            score += kPairPoints;
            const std::string_view name = qsos[q].band;
            band = static_cast<std::size_t>(std::find(bands.begin(), bands.end(), name) -
                                            bands.begin());
            if (band == bands.size()) {
                bands.push_back(name);
                regions.push_back({0, 0});
            }
        } else {
            bool identical = false;
            for (std::size_t e = runStart; e < k && !identical; ++e) {
                identical = rest(entries[e].q) == rest(q);
            }
            if (identical) {
                continue; // an identical record: stored once
            }
        }
        score += scores[q].points;
        const int region = scores[q].region;
        if (region != LineScore::kNoRegion) {
            std::uint64_t& word = regions[band][static_cast<std::size_t>(region) / 64];
            const std::uint64_t bit = std::uint64_t{1} << (region % 64);
            if ((word & bit) == 0) {
                word |= bit;
                score += kRegionPoints;
            }
        }
    }
    return score;
}

long long SummedScore(const std::vector<RobotQso>& qsos) {
    std::vector<LineScore> scores;
    std::vector<std::uint32_t> all;
    scores.reserve(qsos.size());
    all.reserve(qsos.size());
    for (const RobotQso& qso : qsos) {
        all.push_back(static_cast<std::uint32_t>(scores.size()));
        scores.push_back(LineScoreOf(qso));
    }
    return SummedScore(qsos, scores, all);
}

} // namespace stats::robot
