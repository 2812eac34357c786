// Rounds: windows of minutes that repeat every hour (0-19, 20-39 and 40-58);
// a minute outside every window (59) belongs to no round.
#pragma once

#include <cstdint>

#include "base/ole_date_time.h"
#include "rules/rule_table.h"

namespace stats {

constexpr std::int64_t kNoRound = -1;

struct RoundWindow {
    int firstMinute;
    int lastMinute; // included
};

// In the order of the hour, none overlapping.
RuleTable<RoundWindow> RoundWindows();

// A number naming the round (date, hour and window) a moment falls in, or
// kNoRound outside every window.
std::int64_t RoundOf(const CivilTime& t);

// The round of a stored date-time; kNoRound when it names no date-time.
std::int64_t RoundOf(const COleDateTime& time);

} // namespace stats
