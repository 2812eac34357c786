// The simulator's truth held against the cross-check's verdicts and clock
// segments, shared by the tests that check a simulated contest.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/simulate/simulator.h"
#include "host/robot/store/log_text.h"

namespace stats::robot {

// Each log read as the store hands it to the check.
inline std::vector<SubmittedLog> ReadContest(const SimulatedContest& contest) {
    std::vector<SubmittedLog> logs;
    for (const std::string& text : contest.logTexts) {
        logs.push_back(ReadLogForCheck(DecodeLogText(text).utf8));
    }
    return logs;
}

// Every line the truth names gets its verdict (and for BUSTED and
// BAD-EXCHANGE its evidence), every other line is OK, and each log's clock
// segments are the truth's: the same lines, the same offset. Returns how
// many lines want each verdict.
inline std::map<std::string, int> ExpectTruth(const SimulatedContest& contest,
                                              const std::vector<LogResult>& results,
                                              const std::vector<SubmittedLog>& logs) {
    using LineKey = std::pair<std::string, int>; // station, line
    using Segment = std::tuple<int, int, int>;   // first line, last line, offset
    std::map<LineKey, const TruthRow*> truth;
    for (const TruthRow& row : contest.truth) {
        truth[{row.station, row.line}] = &row;
    }
    std::map<std::string, std::vector<Segment>> clocks;
    for (const ClockTruth& row : contest.clocks) {
        clocks[row.station].emplace_back(row.firstLine, row.lastLine, row.offsetMinutes);
    }
    std::map<std::string, int> counts;
    EXPECT_EQ(results.size(), logs.size());
    for (std::size_t i = 0; i < results.size() && i < logs.size(); ++i) {
        // No line lost to the reader: each QSO: line of the text is a QSO.
        const std::string& text = contest.logTexts[i];
        std::size_t written = text.compare(0, 4, "QSO:") == 0;
        for (std::size_t at = text.find("\nQSO:"); at != std::string::npos;
             at = text.find("\nQSO:", at + 1)) {
            ++written;
        }
        EXPECT_EQ(logs[i].qsos.size(), written) << results[i].call << "'s QSO lines";
        std::vector<Segment> found;
        for (const ClockSegment& s : results[i].clock) {
            found.emplace_back(s.firstLine, s.lastLine, s.offsetMinutes);
        }
        // A segment over a whole log may stop a line or two short of its
        // end where those lines are QSOs with a log off the same way: they
        // match as logged and show no difference.
        const std::vector<Segment>& want = clocks[results[i].call];
        EXPECT_EQ(found.size(), want.size()) << results[i].call << "'s clock segments";
        for (std::size_t s = 0; s < found.size() && s < want.size(); ++s) {
            const auto [first, last, offset] = found[s];
            const auto [wantFirst, wantLast, wantOffset] = want[s];
            EXPECT_EQ(first, wantFirst) << results[i].call << "'s clock segment " << s;
            EXPECT_LE(last, wantLast) << results[i].call << "'s clock segment " << s;
            EXPECT_GE(last, wantLast - 2) << results[i].call << "'s clock segment " << s;
            EXPECT_EQ(offset, wantOffset) << results[i].call << "'s clock segment " << s;
        }
        for (std::size_t q = 0; q < logs[i].qsos.size(); ++q) {
            const RobotQso& qso = logs[i].qsos[q];
            const QsoVerdict& got = results[i].verdicts[q];
            const auto it = truth.find({results[i].call, qso.line});
            const std::string want = it == truth.end() ? "OK" : it->second->verdict;
            ++counts[want];
            EXPECT_EQ(VerdictName(got.verdict), want)
                << results[i].call << " line " << qso.line << " " << qso.call << ": "
                << (it == truth.end() ? "no error put in" : it->second->error) << "; detail "
                << got.detail;
            if (it != truth.end() && (want == "BUSTED" || want == "BAD-EXCHANGE")) {
                EXPECT_EQ(got.detail, it->second->detail)
                    << results[i].call << " line " << qso.line;
            }
        }
    }
    return counts;
}

} // namespace stats::robot
