/*
 * Formats times, dates, counts and frequencies as fixed-layout text, using snprintf into small
 * local buffers.
 */
#include "host/player/html_text.h"

#include <cstdio>

namespace stats::player {

std::string DateTimeText(const COleDateTime& time) {
    CivilTime t{};
    // A value that converts to no civil time gives an empty text, not zeroed fields.
    if (!ToCivilTime(time, t)) {
        return std::string();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string DateText(const CivilTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::string HourMinuteText(const CivilTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    return text;
}

std::string Counted(int count, std::string_view noun) {
    std::string text = std::to_string(count) + " " + std::string(noun);
    // Every count other than 1 takes the plural, including 0, which gives "0 QSOs".
    if (count != 1) {
        text += "s";
    }
    return text;
}

std::string KhzText(unsigned int hz) {
    if (hz == 0) {
        return std::string();
    }
    std::string text = std::to_string(hz / 1000);
    // For example, 3575800 Hz gives 3575 and a rest of 800, which prints as ".800" and is trimmed
    // to ".8" for "3575.8"; 7000000 Hz has no rest and gives "7000".
    if (unsigned int rest = hz % 1000; rest != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, ".%03u", rest);
        std::string fraction = digits;
        // The rest is nonzero, so the trimming always stops at a nonzero digit before it reaches
        // the point.
        while (fraction.back() == '0') {
            fraction.pop_back();
        }
        text += fraction;
    }
    return text;
}

} // namespace stats::player
