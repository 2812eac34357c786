/*
 * Marks repeated QSO lines of each log as DUPE once matching and the verdicts are done. For every
 * log in parallel, MarkDupesOf takes the judged lines that have a time and orders them by logged
 * minute, keeping file order among equal minutes. It finds each line's round through a Rounds
 * cache and looks up a key made of call, mode and round. The first line of a key whose verdict
 * Credited accepts claims that key, and any later line with the same key becomes kDupe and points
 * at it.
 */
#include "host/robot/check/dupes.h"

#include <algorithm>
#include <tsl/robin_map.h>

#include "host/robot/check/minutes.h"
#include "host/robot/threads/packed_key_hash.h"
#include "host/robot/threads/parallel_for.h"
#include "rules/round.h"

namespace stats::robot {
namespace {

// Only these verdicts take part in the repeat check: a line with any other verdict neither becomes
// a dupe nor claims a key.
bool Judged(Verdict verdict) {
    switch (verdict) {
    case Verdict::kOk:
    case Verdict::kBadExchange:
    case Verdict::kBusted:
    case Verdict::kNil:
    case Verdict::kUnique:
    case Verdict::kNoLog:
        return true;
    default:
        return false; // refused, out of the period, X-QSO: never a repeat
    }
}

// The round of a moment: the calendar worked out once an hour, as a log's
// lines come in time order.
class Rounds {
  public:
    std::int64_t Of(std::int64_t minutes) {
        // Floor division, so negative minutes fall in the hour below: -1 gives hour -1 rather than
        // 0, and then minute -1 - (-60) = 59.
        const std::int64_t hour = minutes >= 0 ? minutes / 60 : -((-minutes + 59) / 60);
        // The calendar is worked out again only when the hour changes, so lines sorted by time
        // cost one conversion an hour.
        if (!known_ || hour != hour_) {
            known_ = true;
            hour_ = hour;
            civil_ = CivilOfMinutes(hour * 60);
        }
        CivilTime t = civil_;
        // The minute within the hour, 0 to 59, replaces the zero minute of the hour's start before
        // the round is looked up.
        t.minute = static_cast<int>(minutes - hour * 60);
        return RoundOf(t);
    }

  private:
    bool known_ = false;
    std::int64_t hour_ = 0;
    CivilTime civil_{};
};

void MarkDupesOf(const ContestLines& lines, const CheckRules& rules, std::uint32_t log,
                 LogResult& result) {
    const std::vector<RobotQso>& qsos = lines.Logs()[log].qsos;
    const std::uint32_t first = lines.FirstLine(log);
    // The judged lines with a time, by time (file order among equals).
    struct Timed {
        std::int64_t minutes;
        std::uint32_t q;
    };
    std::vector<Timed> order;
    order.reserve(qsos.size());
    for (std::uint32_t q = 0; q < qsos.size(); ++q) {
        const std::int64_t minutes = lines.Facts(first + q).minutes;
        // A line without a time cannot be placed in order or in a round, so it is never a dupe and
        // never claims a key.
        if (Judged(result.verdicts[q].verdict) && minutes != kNoTime) {
            order.push_back({minutes, q});
        }
    }
    // The sort is stable so that among lines of the same minute the one earlier in the file comes
    // first and counts as the original.
    std::stable_sort(order.begin(), order.end(),
                     [](const Timed& a, const Timed& b) { return a.minutes < b.minutes; });
    // The first credited line of each call, mode and round.
    tsl::robin_map<std::uint64_t, std::uint32_t, PackedKeyHash> credited(order.size());
    Rounds rounds;
    for (const Timed& timed : order) {
        const std::uint32_t q = timed.q;
        const std::int64_t round = rounds.Of(timed.minutes);
        if (round == kNoRound) {
            continue;
        }
        const std::uint32_t call = lines.Facts(first + q).call;
        // The call's number fills the high 32 bits, the mode is shifted to bit 30, and the round's
        // low 30 bits fill the rest. The band is not part of the key.
        const std::uint64_t key = (static_cast<std::uint64_t>(call) << 32) ^
                                  (static_cast<std::uint64_t>(lines.Facts(first + q).mode) << 30) ^
                                  (static_cast<std::uint64_t>(round) & 0x3fffffffu);
        QsoVerdict& verdict = result.verdicts[q];
        const auto earlier = credited.find(key);
        // The dupe's partner is the earlier line of the same log, not a line in another station's
        // log, so the nearest candidates no longer apply and are cleared.
        if (earlier != credited.end()) {
            verdict.verdict = Verdict::kDupe;
            verdict.detail = "worked before in this round";
            verdict.partner = {log, earlier->second};
            verdict.nearest.clear();
        } else if (Credited(verdict.verdict, rules)) {
            credited.emplace(key, q);
        }
    }
}

} // namespace

bool Credited(Verdict verdict, const CheckRules& rules) {
    switch (verdict) {
    case Verdict::kOk:
        return true;
    case Verdict::kUnique:
        return rules.creditUnique;
    case Verdict::kNoLog:
        return rules.creditNoLog;
    default:
        return false;
    }
}

void MarkDupes(const ContestLines& lines, const CheckRules& rules,
               std::vector<LogResult>& results) {
    // Each task reads the shared lines and writes only its own log's entry of results.
    ParallelFor(results.size(), [&](std::size_t log) {
        MarkDupesOf(lines, rules, static_cast<std::uint32_t>(log), results[log]);
    });
}

} // namespace stats::robot
