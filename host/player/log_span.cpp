/*
 * Keeps the earliest and latest QSO dates seen, as whole OLE day numbers beside their civil dates.
 * Days counts the span with both ends included, and Note warns when that span is longer than the
 * contest's days.
 */
#include "host/player/log_span.h"

#include <cstdio>

namespace stats::player {
namespace {

std::string DateOf(const CivilTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

} // namespace

void LogSpan::Add(const COleDateTime& time) {
    CivilTime t{};
    if (!ToCivilTime(time, t)) {
        return;
    }
    // Whole OLE days are exact before 1899 too, where the fraction is not.
    const auto day = static_cast<std::int64_t>(OleTime(t.year, t.month, t.day).m_dt);
    // The first dated QSO sets both ends. Later ones widen the span only when they fall outside
    // it.
    if (!any_ || day < first_) {
        first_ = day;
        firstDate_ = t;
    }
    if (!any_ || day > last_) {
        last_ = day;
        lastDate_ = t;
    }
    any_ = true;
}

int LogSpan::Days() const {
    // Both ends count. One date alone gives 1, and first day 10 with last day 14 gives 5.
    return any_ ? static_cast<int>(last_ - first_ + 1) : 0;
}

std::string LogSpan::Note() const {
    if (Days() <= kContestDays) {
        return std::string();
    }
    return "The log spans " + std::to_string(Days()) + " days, from " + DateOf(firstDate_) +
           " to " + DateOf(lastDate_) + "; the contest is one weekend.";
}

} // namespace stats::player
