// QSO times as whole minutes since 1970-01-01 00:00 UTC: what the check
// compares, and the calendar fields and texts it reads and writes them as.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "base/ole_date_time.h"

namespace stats::robot {

// The time of a line whose date or time could not be read.
constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

// Minutes since 1970 UTC of calendar fields (seconds ignored), and back.
std::int64_t MinutesOf(const CivilTime& t);
CivilTime CivilOfMinutes(std::int64_t minutes);

// "YYYY-MM-DD HHMM" of minutes since 1970 UTC, and back (false when the text
// is not such a time).
std::string MinutesText(std::int64_t minutes);
bool ReadMinutes(std::string_view text, std::int64_t& minutes);

// A QSO line's "YYYY-MM-DD" and "HHMM"; false when either is no such date
// or time. Every QSO line passes here, so no text is built.
bool ReadDateTime(std::string_view date, std::string_view time, std::int64_t& minutes);

} // namespace stats::robot
