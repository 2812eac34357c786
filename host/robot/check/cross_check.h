// The cross-check of a contest's logs: every QSO line of every counting log
// looked up in the other station's log and given one verdict with its
// evidence, then each log's confirmed QSOs and final score. The stages, in
// the order the data flows: contest_lines (the facts of each line),
// pair_groups, matching (as logged), clock_segments, matching again on the
// corrected clocks, busts, verdicts (with their evidence), dupes, scores.
#pragma once

#include <vector>

#include "host/robot/check/call_distance.h"
#include "host/robot/check/check_types.h"
#include "host/robot/check/minutes.h"
#include "host/robot/check/read_lines.h"

namespace stats::robot {

// One result per log, in the order given. Logs with the same call are not
// expected: the store hands over one counting log a station.
std::vector<LogResult> CrossCheck(const std::vector<SubmittedLog>& logs, const CheckRules& rules);

} // namespace stats::robot
