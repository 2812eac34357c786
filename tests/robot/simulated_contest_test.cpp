// The errors real contests made, each simulated alone in a small contest and
// checked: the verdicts and clock segments equal the simulator's truth and
// nothing else is flagged.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/simulate/simulator.h"
#include "tests/robot/simulated_truth.h"
#include "tests/support/temp_dir.h"

namespace stats::robot {
namespace {

SimulationOptions SmallContest(std::uint64_t seed) {
    SimulationOptions options;
    options.stations = 30;
    options.qsos = 80;
    options.seed = seed;
    return options;
}

struct Kind {
    const char* name;
    std::function<void(SimulationOptions&)> turnOn;
    // What the contest must hold for the case to show anything.
    std::function<void(const SimulatedContest&, std::map<std::string, int>&)> expectPresent;
};

void ExpectClocks(const SimulatedContest& contest, bool dayEarly) {
    ASSERT_FALSE(contest.clocks.empty());
    for (const ClockTruth& c : contest.clocks) {
        EXPECT_GE(c.lastLine - c.firstLine + 1, 6) << c.station;
        if (dayEarly) {
            EXPECT_EQ(c.offsetMinutes, -1440) << c.station;
        } else {
            EXPECT_GT(c.offsetMinutes, 3) << c.station;
        }
    }
}

const Kind kKinds[] = {
    {"a block dated a day early", [](SimulationOptions& o) { o.misdatedRate = 0.3; },
     [](const SimulatedContest& c, std::map<std::string, int>&) { ExpectClocks(c, true); }},
    {"a clock that jumps mid-log", [](SimulationOptions& o) { o.clockJumpRate = 0.3; },
     [](const SimulatedContest& c, std::map<std::string, int>&) { ExpectClocks(c, false); }},
    {"a blank sent exchange", [](SimulationOptions& o) { o.blankFieldRate = 0.03; },
     [](const SimulatedContest&, std::map<std::string, int>& counts) {
         EXPECT_GT(counts["REFUSED"], 0);
     }},
    {"no-break spaces", [](SimulationOptions& o) { o.nbspRate = 0.3; },
     [](const SimulatedContest& c, std::map<std::string, int>&) {
         int spaced = 0;
         for (const std::string& text : c.logTexts) {
             spaced += text.find("QSO:\xA0") != std::string::npos;
         }
         EXPECT_GT(spaced, 0);
         EXPECT_TRUE(c.truth.empty());
     }},
    {"double busts", [](SimulationOptions& o) { o.doubleBustRate = 0.03; },
     [](const SimulatedContest&, std::map<std::string, int>& counts) {
         EXPECT_GT(counts["BUSTED"], 0);
     }},
    {"a partner's dupe", [](SimulationOptions& o) { o.partnerDupeRate = 0.03; },
     [](const SimulatedContest&, std::map<std::string, int>& counts) {
         EXPECT_GT(counts["DUPE"], 0);
     }},
    // Nearness alone makes no bust: a NIL stays NIL, a unique UNIQUE. The
    // stations busy and many lines unanswered, so that an unmatched line
    // near a station's call often stands in the window of another.
    {"a dense field",
     [](SimulationOptions& o) {
         o.denseCalls = true;
         o.qsos = 400;
         o.missingRate = 0.1;
         o.bustedRate = o.exchangeRate = 0.02;
         o.uniqueRate = o.dupeRate = 0.01;
     },
     [](const SimulatedContest& c, std::map<std::string, int>& counts) {
         for (const std::string& a : c.calls) {
             for (const std::string& b : c.calls) {
                 ASSERT_LE(CallDistance(a, b), 2) << a << " " << b;
             }
         }
         for (const char* verdict : {"BUSTED", "NIL", "BAD-EXCHANGE", "UNIQUE", "DUPE"}) {
             EXPECT_GT(counts[verdict], 0) << verdict;
         }
     }},
};

TEST(SimulatedContest, EachRealErrorAloneGetsItsTruth) {
    for (const Kind& kind : kKinds) {
        for (std::uint64_t seed : {1, 2}) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            SimulationOptions options = SmallContest(seed);
            kind.turnOn(options);
            const SimulatedContest contest = Simulate(options);
            const std::vector<SubmittedLog> logs = ReadContest(contest);
            std::map<std::string, int> counts =
                ExpectTruth(contest, CrossCheck(logs, CheckRules()), logs);
            kind.expectPresent(contest, counts);
        }
    }
}

// Each truth row of the two-sided kinds names both lines of one QSO.
TEST(SimulatedContest, TwoSidedErrorsHaveTheirPartnersLine) {
    SimulationOptions options = SmallContest(3);
    options.doubleBustRate = options.partnerDupeRate = options.blankFieldRate = 0.03;
    const SimulatedContest contest = Simulate(options);
    std::map<std::string, int> byError;
    for (const TruthRow& row : contest.truth) {
        ++byError[row.error];
    }
    EXPECT_GT(byError["both sides busted the other's call"], 0);
    EXPECT_EQ(byError["both sides busted the other's call"] % 2, 0);
    EXPECT_EQ(byError["logged twice by one side"], byError["the partner logged the QSO twice"]);
    EXPECT_EQ(byError["the sent exchange left blank"],
              byError["the partner left its sent exchange blank"]);
}

TEST(SimulatedContest, SameOptionsSameContest) {
    SimulationOptions options = SmallContest(5);
    options.bustedRate = options.missingRate = options.exchangeRate = 0.02;
    options.clockRate = options.noLogRate = 0.1;
    options.misdatedRate = options.clockJumpRate = options.nbspRate = 0.2;
    options.blankFieldRate = options.doubleBustRate = options.partnerDupeRate = 0.02;
    const SimulatedContest first = Simulate(options), second = Simulate(options);
    EXPECT_EQ(first.logTexts, second.logTexts);
    EXPECT_EQ(first.truth.size(), second.truth.size());
    EXPECT_EQ(first.clocks.size(), second.clocks.size());
    options.denseCalls = true;
    EXPECT_EQ(Simulate(options).logTexts, Simulate(options).logTexts);
}

// The clock truth in a file of its own with the columns of clocks.csv; a
// whole log's clock has no known count of partner lines.
TEST(SimulatedContest, ClockTruthFile) {
    testing::ScopedTempDir dir;
    SimulatedContest contest;
    contest.clocks = {{"RA3AA", 13, 90, 60, -1}, {"RW9XYZ", 20, 27, -1440, 8}};
    WriteSimulation(contest, dir.path() + "/out");
    EXPECT_EQ(testing::ReadFileBytes(dir.path() + "/out/truth-clocks.csv"),
              "station,first_line,last_line,offset_minutes,partner_lines\n"
              "RA3AA,13,90,60,\n"
              "RW9XYZ,20,27,-1440,8\n");
    EXPECT_EQ(testing::ReadFileBytes(dir.path() + "/out/truth.csv"),
              "station,line,call,verdict,detail,error\n");
}

} // namespace
} // namespace stats::robot
