/*
 * Assigns a moment to a round by finding the minute window it falls in and folding that window's
 * index together with the date and hour into one number.
 */
#include "rules/round.h"

#include <iterator>

namespace stats {
namespace {

constexpr RoundWindow kRoundWindows[] = {
    {0, 19},
    {20, 39},
    {40, 58},
};

} // namespace

RuleTable<RoundWindow> RoundWindows() {
    return kRoundWindows;
}

std::int64_t RoundOf(const CivilTime& t) {
    constexpr auto kWindows = static_cast<std::int64_t>(std::size(kRoundWindows));
    for (std::int64_t window = 0; window < kWindows; ++window) {
        const RoundWindow& w = kRoundWindows[window];
        if (t.minute >= w.firstMinute && t.minute <= w.lastMinute) {
            // Every month gets 31 day slots and every year 12 months, so the number grows with
            // time without counting real days. Windows of the same hour differ by 1, and the same
            // window an hour later is 3 higher.
            const std::int64_t day =
                (static_cast<std::int64_t>(t.year) * 12 + t.month) * 31 + t.day;
            return (day * 24 + t.hour) * kWindows + window;
        }
    }
    return kNoRound;
}

std::int64_t RoundOf(const COleDateTime& time) {
    CivilTime t;
    return ToCivilTime(time, t) ? RoundOf(t) : kNoRound;
}

} // namespace stats
