#include "host/robot/check/dupes.h"

#include <algorithm>
#include <tsl/robin_map.h>

#include "host/robot/check/minutes.h"
#include "host/robot/threads/packed_key_hash.h"
#include "host/robot/threads/parallel_for.h"
#include "rules/round.h"

namespace stats::robot {
namespace {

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

void MarkDupesOf(const ContestLines& lines, const CheckRules& rules, std::uint32_t log,
                 LogResult& result) {
    const std::vector<RobotQso>& qsos = lines.Logs()[log].qsos;
    std::vector<std::uint32_t> order;
    for (std::uint32_t q = 0; q < qsos.size(); ++q) {
        if (Judged(result.verdicts[q].verdict) && qsos[q].minutes != kNoTime) {
            order.push_back(q);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return qsos[a].minutes < qsos[b].minutes;
    });
    // The first credited line of each call, mode and round.
    tsl::robin_map<std::uint64_t, std::uint32_t, PackedKeyHash> credited;
    for (std::uint32_t q : order) {
        const std::int64_t round = RoundOf(CivilOfMinutes(qsos[q].minutes));
        if (round == kNoRound) {
            continue;
        }
        const std::uint32_t call = lines.Facts(lines.FirstLine(log) + q).call;
        const std::uint64_t key = (static_cast<std::uint64_t>(call) << 32) ^
                                  (static_cast<std::uint64_t>(qsos[q].mode) << 30) ^
                                  (static_cast<std::uint64_t>(round) & 0x3fffffffu);
        QsoVerdict& verdict = result.verdicts[q];
        const auto earlier = credited.find(key);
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
    ParallelFor(results.size(), [&](std::size_t log) {
        MarkDupesOf(lines, rules, static_cast<std::uint32_t>(log), results[log]);
    });
}

} // namespace stats::robot
