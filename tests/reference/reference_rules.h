// The rules the reference model applies, written out here once more rather
// than taken from the module, so that comparing the two also compares the
// region table, the date-time fields, the text replacement, the Cabrillo line
// and the file names: the home-country test and the region of a callsign, the
// calendar fields of a date-time, ReplaceAll, the Cabrillo mode code and QSO
// line, and the names of the files written for an own callsign.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/ole_date_time.h"

namespace stats::reference {

// printf into a std::string of whatever length the values need.
template <typename... Args> std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The text without space, tab, line feed, vertical tab, form feed and
// carriage return at its start and end.
std::string Trim(const std::string& text);

// True when the received exchange is exactly five decimal digits.
bool IsFiveDigitExchange(std::string_view exchange);

// True only for "UA", "UA2" and "UA9".
bool IsHomeCountry(const std::string& countryPrefix);

// The two-letter region of a callsign from the region table, or nullptr.
const char* LookupRegion(const std::string& callsign);

// The calendar fields of a valid date-time rounded to the nearest second;
// false when the status is not valid or the day lies outside the years 100
// to 9999.
bool CalendarFields(const COleDateTime& time, CivilTime& out);

// Hour and minute of the date-time rounded to the nearest second; -1 for a
// value that names no date-time.
int Hour(const COleDateTime& time);
int Minute(const COleDateTime& time);

// Every `search` in `source` replaced by `replacement`, from the left, the
// replaced text not searched again; the source as it is when `search` equals
// `replacement`. `search` is never empty.
std::string ReplaceAll(const std::string& source, const std::string& search,
                       const std::string& replacement);

// "CW", "PM", "PH" or "??" for a stored mode.
const char* CabrilloModeCode(const std::string& mode);

// One "QSO: " line of the Cabrillo file, "\r\n" included.
std::string CabrilloQsoLine(const std::string& ownCall, const std::string& workedCall,
                            std::uint32_t freqKhz, const std::string& modeCode,
                            const COleDateTime& time, const std::string& rstSent,
                            const std::string& exchSent, const std::string& rstRcvd,
                            const std::string& exchRcvd);

// The rejected-QSO file of an own callsign: "/" and backslash become "_"
// so that a portable call names a file here, then "-ubn.txt".
std::string UbnFileName(const std::string& ownCall);

// The Cabrillo file's base name: "/" and backslash become "_", white space
// is trimmed, and an empty result is "ULMAK".
std::string CabrilloFileBase(const std::string& ownCall);

} // namespace stats::reference
