// Clock segments: runs of a log's lines whose time is off by one amount
// against their partners', found from the evidence of agreeing exchanges
// (a whole day from a date typo, hours from a time zone, minutes from a
// clock reset). Each run is charged to the log whose time is off.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/contest_lines.h"
#include "host/robot/check/pair_groups.h"

namespace stats::robot {

struct ClockFindings {
    std::vector<std::int32_t> correction;         // by line: minutes its log's clock is off
    std::vector<std::vector<ClockSegment>> byLog; // in file order
};

// A segment needs at least 3 lines in a row (in file order) confirmed by at
// least 2 different partners at one offset (the most common difference,
// give or take a minute); a difference within the window is none.
ClockFindings FindClockSegments(const ContestLines& lines, const PairGroups& groups,
                                const CheckRules& rules);

} // namespace stats::robot
