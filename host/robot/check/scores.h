// Scores: each log's credit and penalties from its verdicts, its counts, and
// its score by the module's own scoring of the credited lines.
#pragma once

#include <vector>

#include "host/robot/check/check_types.h"

namespace stats::robot {

void ScoreLogs(const std::vector<SubmittedLog>& logs, const CheckRules& rules,
               std::vector<LogResult>& results);

} // namespace stats::robot
