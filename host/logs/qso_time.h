// The date and time of a QSO as logs write them in digits.
#pragma once

#include <string_view>

#include "base/ole_date_time.h"

namespace stats::logs {

// "YYYYMMDD": a day of the Gregorian calendar from 1900 on, into the date
// fields of `when`.
bool ReadDate(std::string_view digits, CivilTime& when);

// "HHMM", or "HHMMSS" when `withSeconds`, into the time fields of `when`.
bool ReadTime(std::string_view digits, bool withSeconds, CivilTime& when);

} // namespace stats::logs
