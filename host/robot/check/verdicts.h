// Verdicts: each line's verdict from its link, with its evidence: the other
// log's line it matched, the real partner's line of a bust, the nearest
// lines of the other log for a line not in it. Repeats and credit come in
// the stages after.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/clock_segments.h"
#include "host/robot/check/contest_lines.h"
#include "host/robot/check/matching.h"

namespace stats::robot {

// How far around a line not in the other log that log's lines are shown.
constexpr std::int64_t kNearestMinutes = 30;
constexpr std::size_t kNearestLines = 3;

// `times` by line: the time the line was matched at (its log's clock
// corrected where that made it match). `results` sized by log, each with a
// verdict a line.
void JudgeLines(const ContestLines& lines, const CheckRules& rules, const Links& links,
                const std::vector<std::int64_t>& times, std::vector<LogResult>& results);

} // namespace stats::robot
