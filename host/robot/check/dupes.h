// Repeats: after matching, a line is a DUPE only against an earlier credited
// line of the same log with the same logged call and mode in the same round
// (the module's rule: band takes no part, minute 59 is in no round), earlier
// by logged time, then by file order. A repeat of a line that did not count
// is judged on its own, and a DUPE line still confirms its partner's line.
#pragma once

#include <vector>

#include "host/robot/check/contest_lines.h"

namespace stats::robot {

// Whether a verdict earns the line credit under the rules.
bool Credited(Verdict verdict, const CheckRules& rules);

void MarkDupes(const ContestLines& lines, const CheckRules& rules, std::vector<LogResult>& results);

} // namespace stats::robot
