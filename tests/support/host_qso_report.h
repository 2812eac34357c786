// What the exports hand the module for a host's QSO: the tests' and the
// benchmarks' way to call the module's request functions directly with the
// QSOs they also pass through the exports.
#pragma once

#include "host/player/module_report.h"

namespace stats::testing {

// The arguments the module reads, as the exports hand them on.
inline QsoReport ReportOf(const host::HostQso& q) {
    return player::ModuleReportOf(q);
}

} // namespace stats::testing
