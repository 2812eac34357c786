/*
 * Implements the reference model's rules as plain loops over strings and tables: white-space
 * trimming, the five-digit exchange and home-country tests, a region lookup through a table of
 * two-character keys, conversion of an OLE date-time into calendar fields, text replacement, and
 * the Cabrillo mode code, QSO line and file names. CalendarFields is the one step all time
 * handling shares: Hour, Minute and CabrilloQsoLine go through it, so its rounding and range rules
 * decide what each of them yields. CabrilloFileBase builds on ReplaceAll and Trim, and none of the
 * functions keeps state between calls.
 */
#include "tests/reference/reference_rules.h"

#include <cmath>
#include <cstring>

namespace stats::reference {
namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One row of the region table: its code and its keys, blank-separated, in
// the order they are tried.
struct RegionRow {
    const char* code;
    const char* keys;
};

// Rows are searched top to bottom and each row's keys left to right, so a key listed in two rows
// would resolve to the earlier one; each key is exactly two characters, separated by one blank,
// which LookupRegion relies on when it steps by three.
const RegionRow kRegionTable[] = {
    {"SP", "1A 1B 1F"},
    {"LO", "1C 1D"},
    {"AR", "1O"},
    {"VO", "1Q"},
    {"MU", "1Z"},
    {"NV", "1T"},
    {"PS", "1W"},
    {"KL", "1N"},
    {"NO", "1P"},
    {"KA", "2F 2K"},
    {"KO", "8X 9X"},
    {"BO", "2Z 3Z 5Z"},
    {"BR", "2Y 3Y 5Y"},
    {"VL", "2V 3V 5V"},
    {"VR", "2Q 3Q 5Q 2O 3O 5O 3K 5K"},
    {"IV", "2U 3U 5U"},
    {"KG", "2X 3X 5X"},
    {"KS", "2N 3N 5N"},
    {"KU", "2W 3W 5W"},
    {"LP", "2G 3G 5G"},
    {"MA", "2A 3A 5A 2B 3B 5B 2C 3C 5C"},
    {"MO", "2D 3D 5D 2H 3H 5H 3F 5F"},
    {"OR", "2E 3E 5E"},
    {"RA", "2S 3S 5S"},
    {"SM", "2L 3L 5L"},
    {"TB", "2R 3R 5R"},
    {"TV", "2I 3I 5I"},
    {"TL", "2P 3P 5P"},
    {"JA", "2M 3M 5M"},
    {"AD", "6Y 7Y"},
    {"DA", "6W 7W"},
    {"CN", "6P 7P 6R 7R"},
    {"KR", "6A 7A 6B 7B 6C 7C 6D 7D"},
    {"IN", "6Q 7Q"},
    {"KB", "6X 7X"},
    {"KM", "6I 7I"},
    {"KC", "6E 7E"},
    {"SO", "6J 7J"},
    {"AO", "6U 7U"},
    {"ST", "6H 7H 6F 7F 7G 6G"},
    {"RO", "6L 7L 6M 7M 6N 7N"},
    {"VG", "4A 4B"},
    {"NN", "2T 3T 5T"},
    {"BA", "8W 9W"},
    {"OB", "8S 8T 9S 9T"},
    {"MR", "4S"},
    {"MD", "4U"},
    {"PE", "4F"},
    {"TA", "4P 4Q 4R"},
    {"PM", "8F 8G 9F 9G"},
    {"UD", "4W"},
    {"SR", "4H 4I"},
    {"CU", "4Y"},
    {"SA", "4C 4D"},
    {"UL", "4L 4M"},
    {"KI", "4N"},
    {"KN", "8Q 8R 9Q 9R"},
    {"CB", "8A 8B 9A 9B"},
    {"SV", "8C 8D 9C 9D"},
    {"HM", "8J 9J"},
    {"TN", "8L 9L"},
    {"JN", "8K 9K"},
    {"GA", "8Z 9Z"},
    {"KE", "8U 9U"},
    {"NS", "8O 9O"},
    {"AL", "8Y 9Y"},
    {"OM", "8M 8N 9M 9N"},
    {"TO", "8H 8I 9H 9I"},
    {"BU", "0O"},
    {"TU", "0Y"},
    {"HA", "0W"},
    {"CT", "0U"},
    {"KK", "0A 0B 0H"},
    {"AB", "8V 0V"},
    {"IR", "0S 0T"},
    {"UO", "0R"},
    {"YA", "0Q"},
    {"PK", "0L"},
    {"HK", "0C"},
    {"AM", "0J"},
    {"KT", "0Z"},
    {"MG", "0I"},
    {"EA", "0D"},
    {"KJ", "0X"},
    {"CK", "0K"},
    {"SL", "0F 0E"},
};

// OLE dates of the first and the last day the date-time type covers:
// 1 January 100 and 31 December 9999.
const long kFirstDay = -657434;
const long kLastDay = 2958465;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

// Month is 1-based and must lie in 1..12; CalendarFields keeps it there because it walks months
// only while the remaining days fit inside one year.
int DaysInMonth(int year, int month) {
    const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) {
        return 29;
    }
    return days[month - 1];
}

} // namespace

// When the text is all white space the first loop reaches the end and the second stops at once, so
// the result is empty.
std::string Trim(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsWhiteSpace(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && IsWhiteSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// For example "00001" passes, while "0001" fails on length and "12a45" on its third character.
bool IsFiveDigitExchange(std::string_view exchange) {
    if (exchange.size() != 5) {
        return false;
    }
    for (std::size_t i = 0; i < exchange.size(); ++i) {
        if (exchange[i] < '0' || exchange[i] > '9') {
            return false;
        }
    }
    return true;
}

// Exact comparison, so "UA3" or "ua" is not a home country.
bool IsHomeCountry(const std::string& countryPrefix) {
    return countryPrefix == "UA" || countryPrefix == "UA2" || countryPrefix == "UA9";
}

const char* LookupRegion(const std::string& callsign) {
    if (callsign.size() < 2) {
        return nullptr;
    }
    // Bits 0x10 and 0x20 both set: the key starts at the second character.
    const unsigned char second = static_cast<unsigned char>(callsign[1]);
    // Example: in "UA3AAA" the second character 'A' is 0x41, which has neither bit, so the key is
    // "3A"; in "R3ABC" the '3' is 0x33, so the key starts at index 1 and is again "3A".
    const std::size_t start = (second & 0x30) == 0x30 ? 1 : 2;
    std::string key;
    for (std::size_t i = start; i < start + 2 && i < callsign.size(); ++i) {
        key += callsign[i];
    }
    // A callsign too short to give two key characters, such as "UA3" when the key starts at index
    // 2, has no region.
    if (key.size() != 2) {
        return nullptr;
    }
    for (const RegionRow& row : kRegionTable) {
        const std::size_t length = std::strlen(row.keys);
        // Keys sit at offsets 0, 3, 6 and so on; the last key has no trailing blank, and at + 1
        // still falls inside the string.
        for (std::size_t at = 0; at < length; at += 3) {
            if (row.keys[at] == key[0] && row.keys[at + 1] == key[1]) {
                return row.code;
            }
        }
    }
    return nullptr;
}

bool CalendarFields(const COleDateTime& time, CivilTime& out) {
    if (time.m_status != COleDateTime::valid) {
        return false;
    }
    const double date = time.m_dt;
    // Values from the start of 1 January 100 up to the end of 31 December 9999 pass; NaN and
    // values outside that range give false.
    if (std::isnan(date) || date <= kFirstDay - 1.0 || date >= kLastDay + 1.0) {
        return false;
    }
    // The whole part names the day, also before day 0, where it counts back;
    // the fraction is the time of day counted forward from midnight.
    long day = static_cast<long>(date);
    // For -1.25 the cast truncates toward zero to day -1 and the fraction is 0.25, which is 06:00
    // on day -1; for 2.5 the result is noon on day 2.
    const double fraction = std::fabs(date - static_cast<double>(day));
    long seconds = std::lround(fraction * 86400.0);
    // A fraction within half a second of midnight rounds to 86400 and becomes 00:00:00 of the next
    // day; on the last allowed day that carry goes past kLastDay, hence the second range check.
    if (seconds == 86400) {
        seconds = 0;
        day += 1;
    }
    if (day > kLastDay) {
        return false;
    }

    // Day 2 is 1 January 1900; walk by 400 years (146097 days, always), then
    // by years, then by months.
    long rest = day - 2;
    int year = 1900;
    // Example: day -1 gives rest -3, so one step back yields year 1500 with rest 146094, which the
    // year and month walks turn into 29 December 1899.
    while (rest < 0) {
        year -= 400;
        rest += 146097;
    }
    while (rest >= 146097) {
        year += 400;
        rest -= 146097;
    }
    // After the 400-year steps rest is below 146097, so this walk covers at most 400 years before
    // months are counted.
    while (rest >= DaysInYear(year)) {
        rest -= DaysInYear(year);
        year += 1;
    }
    int month = 1;
    while (rest >= DaysInMonth(year, month)) {
        rest -= DaysInMonth(year, month);
        month += 1;
    }
    out.year = year;
    out.month = month;
    // rest is now the zero-based day within the month, hence the + 1.
    out.day = static_cast<int>(rest) + 1;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds % 3600 / 60);
    out.second = static_cast<int>(seconds % 60);
    return true;
}

int Hour(const COleDateTime& time) {
    CivilTime t;
    if (!CalendarFields(time, t)) {
        return -1;
    }
    return t.hour;
}

int Minute(const COleDateTime& time) {
    CivilTime t;
    if (!CalendarFields(time, t)) {
        return -1;
    }
    return t.minute;
}

std::string ReplaceAll(const std::string& source, const std::string& search,
                       const std::string& replacement) {
    if (search == replacement) {
        return source;
    }
    std::string rest = source;
    std::string out;
    std::size_t p = rest.find(search);
    while (p != std::string::npos) {
        out += rest.substr(0, p);
        out += replacement;
        // Searching resumes in the text after the match, so a replacement that contains the search
        // text is never matched again: ReplaceAll("a/b", "/", "//") gives "a//b".
        rest = rest.substr(p + search.size());
        p = rest.find(search);
    }
    return out + rest;
}

const char* CabrilloModeCode(const std::string& mode) {
    if (mode == "CW") {
        return "CW";
    }
    if (mode == "BPSK63") {
        return "PM";
    }
    if (mode == "BPSK62") {
        return "PM";
    }
    if (mode == "SSB") {
        return "PH";
    }
    return "??";
}

std::string CabrilloQsoLine(const std::string& ownCall, const std::string& workedCall,
                            std::uint32_t freqKhz, const std::string& modeCode,
                            const COleDateTime& time, const std::string& rstSent,
                            const std::string& exchSent, const std::string& rstRcvd,
                            const std::string& exchRcvd) {
    // "%Y-%m-%d %H%M"; a value that names no date-time gives no text.
    std::string dateTime;
    CivilTime t;
    // When CalendarFields fails, the date-time field stays empty and the line is still produced,
    // with that %s printing nothing.
    if (CalendarFields(time, t)) {
        dateTime = Format("%04d-%02d-%02d %02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    }
    // Field widths pad short values with blanks but never cut longer ones: frequency 7010 prints
    // as " 7010", and a 15-character call overflows its 13 columns.
    return Format("QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n", static_cast<int>(freqKhz),
                  modeCode.c_str(), dateTime.c_str(), ownCall.c_str(), rstSent.c_str(),
                  exchSent.c_str(), workedCall.c_str(), rstRcvd.c_str(), exchRcvd.c_str());
}

std::string UbnFileName(const std::string& ownCall) {
    std::string name = ownCall;
    // Only the slashes change, with no trimming and no fallback name, so "UA3AAA/P" gives
    // "UA3AAA_P-ubn.txt" and an empty call gives "-ubn.txt".
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '/' || name[i] == '\\') {
            name[i] = '_';
        }
    }
    return name + "-ubn.txt";
}

std::string CabrilloFileBase(const std::string& ownCall) {
    // Replacement comes before trimming, so " UA3AAA/P " becomes "UA3AAA_P"; a call of only blanks
    // trims to empty and falls back to the fixed name.
    const std::string base = Trim(ReplaceAll(ReplaceAll(ownCall, "/", "_"), "\\", "_"));
    if (base.empty()) {
        return "ULMAK";
    }
    return base;
}

} // namespace stats::reference
