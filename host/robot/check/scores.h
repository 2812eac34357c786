// Scores: each log's credit and penalties from its verdicts, its counts, and
// its score as the module's own scoring gives it for the credited lines,
// summed line by line.
#pragma once

#include <vector>

#include "host/robot/check/check_types.h"
#include "host/robot/check/contest_lines.h"

namespace stats::robot {

void ScoreLogs(const ContestLines& lines, const CheckRules& rules, std::vector<LogResult>& results);

} // namespace stats::robot
