// What the exports hand the module for a host's QSO: the tests' and the
// benchmarks' way to call the module's request functions directly with the
// QSOs they also pass through the exports.
#pragma once

#include "host/library/host_calls.h"
#include "log/qso_report.h"

namespace stats::testing {

// The arguments the module reads, as the exports hand them on; views of the
// QSO's texts, so the QSO must outlive the report.
inline QsoReport ReportOf(const host::HostQso& q) {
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

} // namespace stats::testing
