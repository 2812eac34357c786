// Texts as the contest page writes them: times, dates and frequencies in one
// layout (the escaping is host/html's, shared with the robot's pages).
#pragma once

#include <string>
#include <string_view>

#include "base/ole_date_time.h"

namespace stats::player {

// "2024-02-18 09:00:14"; empty when the value names no date-time.
std::string DateTimeText(const COleDateTime& time);
// "2024-02-18".
std::string DateText(const CivilTime& time);
// "09:05".
std::string HourMinuteText(const CivilTime& time);

// "1 QSO", "2 QSOs": a count with its noun.
std::string Counted(int count, std::string_view noun);

// The frequency in kHz with the Hz behind a point when there are any
// ("3575.8"); empty for 0.
std::string KhzText(unsigned int hz);

} // namespace stats::player
