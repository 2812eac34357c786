#include "host/robot/check/scores.h"

#include <algorithm>
#include <string_view>

#include "host/robot/check/contest_score.h"
#include "host/robot/check/dupes.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

int PenaltyOf(Verdict verdict, const CheckRules& rules) {
    switch (verdict) {
    case Verdict::kNil:
        return rules.penaltyNil;
    case Verdict::kBusted:
        return rules.penaltyBusted;
    case Verdict::kBadExchange:
        return rules.penaltyBadExchange;
    default:
        return 0;
    }
}

// `calls` by call number (ContestLines), of the calls as numbered: upper
// case.
void ScoreLog(const ContestLines& lines, std::uint32_t index, const CheckRules& rules,
              const std::vector<CallScore>& calls, LogResult& result) {
    const SubmittedLog& log = lines.Logs()[index];
    std::vector<LineScore> scores(log.qsos.size());
    std::vector<std::uint32_t> credited;
    long long penalties = 0;
    result.qsos = result.xQsos = result.confirmed = 0;
    for (std::size_t q = 0; q < log.qsos.size(); ++q) {
        const RobotQso& qso = log.qsos[q];
        QsoVerdict& verdict = result.verdicts[q];
        if (qso.xQso) {
            ++result.xQsos;
            continue;
        }
        ++result.qsos;
        result.confirmed += verdict.verdict == Verdict::kOk;
        verdict.credited = Credited(verdict.verdict, rules);
        if (const int penalty = PenaltyOf(verdict.verdict, rules); penalty != 0) {
            verdict.penalty = penalty * QsoPoints(qso);
            penalties += verdict.penalty;
        }
        if (verdict.credited) {
            // The call's part worked out once for the contest, unless the
            // call was logged in lower case.
            const std::uint32_t call = lines.Facts(lines.FirstLine(index) + q).call;
            scores[q] = std::string_view(qso.call) == lines.CallText(call)
                            ? LineScoreOf(qso, calls[call])
                            : LineScoreOf(qso);
            credited.push_back(static_cast<std::uint32_t>(q));
        }
    }
    result.credited = credited.size();
    result.score = SummedScore(log.qsos, scores, credited) - penalties;
}

} // namespace

// Logs in parallel: each line's part of the score is worked out once, and a
// log's score is summed over its credited lines (SummedScore, held to the
// module's own ContestScore by the tests).
void ScoreLogs(const ContestLines& lines, const CheckRules& rules,
               std::vector<LogResult>& results) {
    // Each call's part of a line's score, runs of calls on a thread each.
    constexpr std::size_t kRun = 1024;
    std::vector<CallScore> calls(lines.Calls());
    ParallelFor((calls.size() + kRun - 1) / kRun, [&](std::size_t run) {
        const std::size_t end = std::min(calls.size(), (run + 1) * kRun);
        for (std::size_t call = run * kRun; call < end; ++call) {
            calls[call] = CallScoreOf(lines.CallText(static_cast<std::uint32_t>(call)));
        }
    });
    ParallelFor(lines.Logs().size(), [&](std::size_t i) {
        ScoreLog(lines, static_cast<std::uint32_t>(i), rules, calls, results[i]);
    });
}

} // namespace stats::robot
