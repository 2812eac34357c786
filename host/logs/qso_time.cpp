/*
 * Parses the all-digit dates and times of logs into CivilTime and checks their ranges. Each
 * function writes only its own fields, so ReadDate and ReadTime can fill one CivilTime in turn. On
 * failure `when` is left untouched.
 */
#include "host/logs/qso_time.h"

namespace stats::logs {
namespace {

// Accepts no sign or blanks; empty text is false.
bool ParseDigits(std::string_view text, int& value) {
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return !text.empty();
}

bool IsLeapYear(int year) {
    // Gregorian: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

bool ReadDate(std::string_view digits, CivilTime& when) {
    int year = 0;
    int month = 0;
    int day = 0;
    // The month test comes before DaysInMonth, so its index is in range. "20240229" passes, while
    // "20230229" fails.
    if (digits.size() != 8 || !ParseDigits(digits.substr(0, 4), year) ||
        !ParseDigits(digits.substr(4, 2), month) || !ParseDigits(digits.substr(6, 2), day) ||
        year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    when.year = year;
    when.month = month;
    when.day = day;
    return true;
}

bool ReadTime(std::string_view digits, bool withSeconds, CivilTime& when) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Six digits are rejected when `withSeconds` is false. "123456" with seconds gives 12:34:56,
    // while "2400" fails.
    const bool seconds = withSeconds && digits.size() == 6;
    if ((digits.size() != 4 && !seconds) || !ParseDigits(digits.substr(0, 2), hour) ||
        !ParseDigits(digits.substr(2, 2), minute) ||
        (seconds && !ParseDigits(digits.substr(4, 2), second)) || hour > 23 || minute > 59 ||
        second > 59) {
        return false;
    }
    when.hour = hour;
    when.minute = minute;
    when.second = second;
    return true;
}

} // namespace stats::logs
