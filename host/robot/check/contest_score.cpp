#include "host/robot/check/contest_score.h"

#include <algorithm>
#include <tuple>

#include "host/logs/country_prefix.h"
#include "log/qso_entry.h"
#include "log/qso_log.h"
#include "log/ubn_file.h"
#include "rules/points.h"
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
    report.mode = qso.hostMode;
    report.rstSent = qso.rstSent;
    report.rstRcvd = qso.rstRcvd;
    report.exchSent = qso.exchSent;
    report.exchRcvd = qso.exchRcvd;
    report.countryPrefix = countryPrefix;
    report.band = qso.band;
    return report;
}

} // namespace

std::string ModuleRefusal(const RobotQso& qso) {
    if (!IsContestMode(qso.hostMode)) {
        return "not a contest mode: " +
               std::string(qso.modeCode.empty() ? qso.hostMode : std::string_view(qso.modeCode));
    }
    if (qso.exchRcvd.empty() || qso.exchSent.empty()) {
        return "no exchange";
    }
    const std::string countryPrefix = logs::CountryPrefixOfCall(qso.call);
    QsoReport report = ReportOf(qso, COleDateTime(), countryPrefix);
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

LineScore LineScoreOf(const RobotQso& qso) {
    LineScore score;
    // The module's own steps of AddQso, but for the log's insert.
    if (qso.xQso || !qso.refusal.empty() || qso.call.empty() || !IsContestMode(qso.hostMode) ||
        qso.exchRcvd.empty() || qso.exchSent.empty()) {
        return score;
    }
    QsoReport report;
    report.workedCall = qso.call;
    const std::string countryPrefix = logs::CountryPrefixOfCall(qso.call);
    report.countryPrefix = countryPrefix;
    if (!RegionOfQso(report, score.region)) {
        return score;
    }
    score.stored = true;
    score.points = stats::QsoPoints(qso.band);
    return score;
}

long long SummedScore(const std::vector<RobotQso>& qsos, const std::vector<LineScore>& scores,
                      const std::vector<std::uint32_t>& credited) {
    std::vector<std::uint32_t> lines;
    lines.reserve(credited.size());
    for (const std::uint32_t q : credited) {
        if (scores[q].stored) {
            lines.push_back(q);
        }
    }
    // By band, station and mode first, so that each band's pairs are runs
    // and identical records neighbours. The region and the pair's call
    // follow from the call; the time is the minute (as the module's is).
    auto record = [&qsos](std::uint32_t q) {
        const RobotQso& r = qsos[q];
        return std::make_tuple(std::string_view(r.band), std::string_view(r.call), r.hostMode,
                               std::string_view(r.rstRcvd), std::string_view(r.rstSent),
                               std::string_view(r.exchRcvd), std::string_view(r.exchSent),
                               (r.freqKhz * 1000u) / 1000u, r.minutes);
    };
    std::sort(lines.begin(), lines.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto ra = record(a);
        const auto rb = record(b);
        return ra < rb || (ra == rb && a < b);
    });
    long long score = 0;
    std::vector<std::string_view> bandRegions; // the regions of the band at hand
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const RobotQso& qso = qsos[lines[k]];
        const RobotQso* previous = k > 0 ? &qsos[lines[k - 1]] : nullptr;
        if (previous != nullptr && record(lines[k - 1]) == record(lines[k])) {
            continue; // an identical record: stored once
        }
        const bool newBand = previous == nullptr || previous->band != qso.band;
        if (newBand) {
            bandRegions.clear();
        }
        score += scores[lines[k]].points;
        if (newBand || previous->call != qso.call || previous->hostMode != qso.hostMode) {
            score += kPairPoints;
        }
        const std::string& region = scores[lines[k]].region;
        if (!region.empty() &&
            std::find(bandRegions.begin(), bandRegions.end(), region) == bandRegions.end()) {
            bandRegions.push_back(region);
            score += kRegionPoints;
        }
    }
    return score;
}

} // namespace stats::robot
