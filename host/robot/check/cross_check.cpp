/*
 * Cross-checks a contest's logs and turns them into one result per log. It builds the numbered
 * line facts and pair groups, matches pairs on logged times, then finds clock segments. Matches
 * whose exchanges disagree both ways on a line with a corrected clock are untied, and the free
 * lines are matched again on corrected times before busts are found. The `times` vector is shared
 * by every later stage: it starts as each line's logged minutes and changes only for untied,
 * matchable lines. Each log's result is then filled, judged, marked for dupes and scored, in that
 * order.
 */
#include "host/robot/check/cross_check.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "host/robot/check/busts.h"
#include "host/robot/check/clock_segments.h"
#include "host/robot/check/contest_lines.h"
#include "host/robot/check/dupes.h"
#include "host/robot/check/exchange.h"
#include "host/robot/check/matching.h"
#include "host/robot/check/pair_groups.h"
#include "host/robot/check/read_lines.h"
#include "host/robot/check/scores.h"
#include "host/robot/check/stage_timer.h"
#include "host/robot/check/verdicts.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {

// Gives each verdict its report text; a value outside the listed cases gives "?".
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::kOk:
        return "OK";
    case Verdict::kDupe:
        return "DUPE";
    case Verdict::kBadExchange:
        return "BAD-EXCHANGE";
    case Verdict::kBusted:
        return "BUSTED";
    case Verdict::kNil:
        return "NIL";
    case Verdict::kUnique:
        return "UNIQUE";
    case Verdict::kNoLog:
        return "NO-LOG";
    case Verdict::kRefused:
        return "REFUSED";
    case Verdict::kOut:
        return "OUT";
    case Verdict::kXQso:
        return "X-QSO";
    }
    return "?";
}

// The QSO lines in a contest mode other than the one the log declares (the
// modes as the lines' facts hold them: a QSO's text is read only for a line
// off the mode).
static void CountOffModeLines(const ContestLines& lines, std::uint32_t index, LogResult& result) {
    const SubmittedLog& log = lines.Logs()[index];
    // A log that declares no mode counts no line as off its mode.
    if (log.declaredMode == ContestMode::kNone) {
        return;
    }
    const auto declared = static_cast<std::uint8_t>(log.declaredMode);
    const auto none = static_cast<std::uint8_t>(ContestMode::kNone);
    for (std::uint32_t line = lines.FirstLine(index); line < lines.EndLine(index); ++line) {
        const std::uint8_t mode = lines.Facts(line).mode;
        if (mode == none || mode == declared) {
            continue;
        }
        // The QSO's text is read only here, once the facts' mode has already placed the line off
        // the declared mode; X-QSO lines are then skipped.
        const RobotQso& qso = lines.Qso(line);
        if (qso.xQso) {
            continue;
        }
        ++result.offModeLines;
        const std::string_view code(qso.modeCode);
        auto same = [code](const auto& seen) { return seen.first == code; };
        // Counts by mode code in the order first met: codes A, B, A give {A,2},{B,1}.
        auto at = std::find_if(result.offModes.begin(), result.offModes.end(), same);
        if (at == result.offModes.end()) {
            result.offModes.emplace_back(std::string(code), 1);
        } else {
            ++at->second;
        }
    }
}

std::vector<LogResult> CrossCheck(const std::vector<SubmittedLog>& logs, const CheckRules& rules) {
    StageTimer timer("check: contest lines");
    // The reports' keys are kept only when the rules compare reports.
    const ContestLines lines(logs, rules.compareReport);
    timer.Next("check: pair groups");
    // Held by pointer so its room can be given back before the verdicts.
    auto groups = std::make_unique<const PairGroups>(lines);

    // Matched as logged first; a clock correction only ever adds matches.
    Links links(lines.Size());
    std::vector<std::int64_t> times(lines.Size());
    for (std::uint32_t line = 0; line < lines.Size(); ++line) {
        times[line] = lines.Facts(line).minutes;
    }
    timer.Next("check: matching");
    MatchPairs(lines, *groups, rules, links);

    timer.Next("check: clocks");
    ClockFindings clocks = FindClockSegments(lines, *groups, rules);
    // A pair matched as logged whose exchanges disagree both ways, where a
    // clock is found off, was a coincidence of times: matched again on the
    // corrected clocks.
    for (std::uint32_t line = 0; line < lines.Size(); ++line) {
        const std::uint32_t other = links.other[line];
        // Testing only line < other visits each matched pair once.
        if (links.kind[line] == LinkKind::kMatched && line < other &&
            (clocks.correction[line] != 0 || clocks.correction[other] != 0) &&
            DisagreeBothWays(lines, line, other, rules)) {
            links.Untie(line);
        }
    }
    // Matched lines keep their logged time. A free line logged at minute 600 whose log's clock is
    // 60 off is matched again at 540.
    for (std::uint32_t line = 0; line < lines.Size(); ++line) {
        if (!links.Tied(line) && lines.Facts(line).matchable) {
            times[line] -= clocks.correction[line];
        }
    }
    timer.Next("check: matching again");
    MatchPairs(lines, *groups, rules, times, links);
    // The groups (a copy of every line's facts) are done with: their room
    // goes back before the verdicts'.
    groups.reset();
    timer.Next("check: busts");
    FindBusts(lines, rules, times, links);

    // Each log's result is filled on its own thread; the clock segments are moved out, so `clocks`
    // is not read after this.
    std::vector<LogResult> results(logs.size());
    ParallelFor(logs.size(), [&](std::size_t i) {
        results[i].call = logs[i].call;
        results[i].category = logs[i].category;
        results[i].categoryIndex = logs[i].categoryIndex;
        results[i].checklog = logs[i].checklog;
        results[i].contest = logs[i].contest;
        results[i].otherContest = !NamesContest(logs[i].contest, rules.contest);
        results[i].declaredModeText = logs[i].declaredModeText;
        CountOffModeLines(lines, static_cast<std::uint32_t>(i), results[i]);
        results[i].claimed = logs[i].claimed;
        results[i].clock = std::move(clocks.byLog[i]);
        // Each verdict slot must exist before JudgeLines writes it.
        results[i].verdicts.resize(logs[i].qsos.size());
    });
    timer.Next("check: verdicts");
    // Verdicts come before dupes, and both before scores.
    JudgeLines(lines, rules, links, times, results);
    timer.Next("check: dupes");
    MarkDupes(lines, rules, results);
    timer.Next("check: scores");
    ScoreLogs(lines, rules, results);
    return results;
}

} // namespace stats::robot
