#include "host/robot/check/scores.h"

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

void ScoreLog(const SubmittedLog& log, const CheckRules& rules, LogResult& result) {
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
            scores[q] = LineScoreOf(qso);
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
void ScoreLogs(const std::vector<SubmittedLog>& logs, const CheckRules& rules,
               std::vector<LogResult>& results) {
    ParallelFor(logs.size(), [&](std::size_t i) { ScoreLog(logs[i], rules, results[i]); });
}

} // namespace stats::robot
