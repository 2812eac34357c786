#include "host/robot/check/contest_score.h"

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

} // namespace stats::robot
