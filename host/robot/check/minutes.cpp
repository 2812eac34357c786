/*
 * Converts between whole minutes since 1970-01-01 00:00 and calendar fields. The conversion uses
 * day counts over 400-year eras of a calendar whose years start in March, so that the leap day
 * falls at the end of the year. It also formats and parses the "YYYY-MM-DD HHMM" text.
 * ReadDateTime checks the digits and ranges, then converts the fields to minutes and back and
 * rejects any date that does not come back unchanged.
 */
#include "host/robot/check/minutes.h"

#include <cstdio>

namespace stats::robot {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysOf(std::int64_t y, int m, int d) {
    // January and February count as months of the previous year, so the leap day is the last day
    // of the shifted year.
    y -= m <= 2;
    // Floor division, so negative years fall in the era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the shifted year counted from March 1: March 1 gives (0+2)/5 + 0 = 0, and April 1
    // gives (153+2)/5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // 365 days for each year of the era, plus the leap days of the Gregorian rule (every 4 years,
    // but not every 100, except every 400).
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days in each 400-year era; the constant subtracted makes DaysOf(1970, 1, 1) equal 0.
    return era * 146097 + doe - 719468;
}

} // namespace

std::int64_t MinutesOf(const CivilTime& t) {
    return (DaysOf(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute;
}

CivilTime CivilOfMinutes(std::int64_t minutes) {
    // Floor division into days, so minute -1 falls on the last minute (1439) of the day before.
    std::int64_t days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const std::int64_t ofDay = minutes - days * 1440;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Year within the era, with the leap days taken out of the day count.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime t{};
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(ofDay / 60);
    t.minute = static_cast<int>(ofDay % 60);
    return t;
}

std::string MinutesText(std::int64_t minutes) {
    const CivilTime t = CivilOfMinutes(minutes);
    char text[32];
    // For example, 0 minutes gives "1970-01-01 0000".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return text;
}

bool ReadDateTime(std::string_view date, std::string_view time, std::int64_t& minutes) {
    // Only the exact layout is accepted: a ten-character date with hyphens at positions 4 and 7,
    // and a four-digit time.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 4) {
        return false;
    }
    int digits[12];
    const char* at[12] = {&date[0], &date[1], &date[2], &date[3], &date[5], &date[6],
                          &date[8], &date[9], &time[0], &time[1], &time[2], &time[3]};
    for (int i = 0; i < 12; ++i) {
        if (*at[i] < '0' || *at[i] > '9') {
            return false;
        }
        digits[i] = *at[i] - '0';
    }
    CivilTime t{};
    t.year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    t.month = digits[4] * 10 + digits[5];
    t.day = digits[6] * 10 + digits[7];
    t.hour = digits[8] * 10 + digits[9];
    t.minute = digits[10] * 10 + digits[11];
    // Day numbers above a month's length pass this test. The round trip below catches them:
    // 2023-02-30 comes back as March 2 and is refused.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59) {
        return false;
    }
    const std::int64_t value = MinutesOf(t);
    const CivilTime back = CivilOfMinutes(value);
    if (back.day != t.day || back.month != t.month) {
        return false;
    }
    minutes = value;
    return true;
}

bool ReadMinutes(std::string_view text, std::int64_t& minutes) {
    if (text.size() != 15 || text[10] != ' ') {
        return false;
    }
    // The date is the first ten characters and the time is the four after the space.
    return ReadDateTime(text.substr(0, 10), text.substr(11), minutes);
}

} // namespace stats::robot
