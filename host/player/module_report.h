// The module's request for a host's QSO, as the exports hand it on: the
// player asks the module's own rules (region, record equality) about a QSO
// it plays, and the tests call the module's request functions with the QSOs
// they also pass through the exports.
#pragma once

#include "host/library/host_calls.h"
#include "log/qso_report.h"

namespace stats::player {

// Views of the QSO's texts, so the QSO must outlive the report.
inline QsoReport ModuleReportOf(const host::HostQso& q) {
    QsoReport r;
    r.ownCall = q.ownCall;
    r.workedCall = q.workedCall;
    r.qsoTime = q.time;
    r.freqHz = q.freqHz;
    r.mode = q.mode;
    r.rstSent = q.rstSent;
    r.rstRcvd = q.rstRcvd;
    r.exchSent = q.exchSent;
    r.exchRcvd = q.exchRcvd;
    r.countryPrefix = q.countryPrefix;
    r.auxText = q.auxText;
    r.band = q.band;
    return r;
}

} // namespace stats::player
