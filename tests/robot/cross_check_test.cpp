// The cross-check against the simulator's truth, the score against the
// module's, and the small rules it stands on.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "host/logs/cabrillo_reader.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/cross_check.h"
#include "host/robot/check/rules_file.h"
#include "host/robot/simulate/simulator.h"
#include "tests/robot/hand_made_contest.h"
#include "tests/robot/simulated_truth.h"

namespace stats::robot {
namespace {

// Three seeded contests of 40 stations and 150 QSOs each, with every error rate above zero.
// ExpectTruth compares each verdict of CrossCheck with what the simulator recorded. It hands back
// a count per verdict name, which the loop below uses to show the draw held every kind of error.
TEST(CrossCheck, VerdictsEqualTheSimulatorsTruth) {
    // Several seeds, so that a pass does not rest on one lucky random draw.
    for (std::uint64_t seed : {1, 2, 3}) {
        SimulationOptions options;
        options.stations = 40;
        options.qsos = 150;
        options.seed = seed;
        // The chained assignment gives all three rates the same 0.02.
        options.bustedRate = options.missingRate = options.exchangeRate = 0.02;
        options.dupeRate = options.uniqueRate = 0.01;
        // The clock rate is the highest here, because the check on contest.clocks at the loop's
        // end needs at least one off clock in each seed.
        options.clockRate = 0.15;
        options.noLogRate = 0.08;
        const SimulatedContest contest = Simulate(options);
        const std::vector<SubmittedLog> logs = ReadContest(contest);
        // SCOPED_TRACE adds the seed to every failure inside this iteration, so a failing draw can
        // be told apart and rerun alone.
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The counts are keyed by verdict name, the same names the loop below reads.
        std::map<std::string, int> counts =
            ExpectTruth(contest, CrossCheck(logs, CheckRules()), logs);
        // The contest holds every kind of error at least once.
        for (const char* kind : {"BUSTED", "NIL", "BAD-EXCHANGE", "DUPE", "UNIQUE", "NO-LOG"}) {
            // operator[] inserts 0 for a kind that never occurred, so a missing kind fails this
            // expectation instead of throwing.
            EXPECT_GT(counts[kind], 0) << kind;
        }
        // The simulator's own list of off clocks must not be empty either, so the clock search
        // really had something to find.
        EXPECT_FALSE(contest.clocks.empty());
    }
}

// Only the size and seed are set; the other rates keep their defaults. The test expects a clean
// contest from that: every QSO confirmed, and the check's score equal to both ContestScore and the
// score the log claims.
TEST(CrossCheck, WithoutErrorsEveryScoreIsTheModulesAndTheClaimed) {
    SimulationOptions options;
    options.stations = 30;
    options.qsos = 120;
    options.seed = 7;
    const SimulatedContest contest = Simulate(options);
    const std::vector<SubmittedLog> logs = ReadContest(contest);
    const std::vector<LogResult> results = CrossCheck(logs, CheckRules());
    // results[i] is read against logs[i] below, so CrossCheck must return one result per log, in
    // the logs' order.
    ASSERT_EQ(results.size(), 30u);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].score, ContestScore(logs[i].qsos)) << results[i].call;
        // claimed is text, so the score is compared as its decimal string; a score of 120 must
        // match "120".
        EXPECT_EQ(std::to_string(results[i].score), results[i].claimed) << results[i].call;
        EXPECT_EQ(results[i].confirmed, results[i].qsos) << results[i].call;
    }
}

// The check sums each log's score line by line; the module's own log and
// tallies stay the judge. Contests with errors (so that credit varies from
// log to log) and penalties: the score and its penalties give back the
// module's score of the credited lines; over every line of each log, with
// some lines repeated whole, the sum counts an identical record once as the
// module does.
TEST(CrossCheck, SummedScoresAreTheModulesScores) {
    // The penalties differ per kind (1, 2 and 3), so charging one kind at another's rate would
    // show up in the sums below.
    CheckRules rules;
    rules.penaltyNil = 1;
    rules.penaltyBusted = 2;
    rules.penaltyBadExchange = 3;
    for (std::uint64_t seed : {21, 22, 23, 24}) {
        SimulationOptions options;
        options.stations = 40;
        options.qsos = 150;
        options.seed = seed;
        options.bustedRate = options.missingRate = options.exchangeRate = 0.03;
        options.dupeRate = options.uniqueRate = 0.02;
        options.clockRate = 0.1;
        options.noLogRate = 0.1;
        // On top of the first test's errors, this adds misdated lines, clock jumps, blank fields,
        // double busts and partner dupes, so credit really varies from log to log.
        options.misdatedRate = options.clockJumpRate = 0.05;
        options.blankFieldRate = options.doubleBustRate = options.partnerDupeRate = 0.02;
        const SimulatedContest contest = Simulate(options);
        const std::vector<SubmittedLog> logs = ReadContest(contest);
        const std::vector<LogResult> results = CrossCheck(logs, rules);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Counts the logs that lost credit on at least one line, to show the identity below was
        // tried on varied credit.
        std::size_t partlyCredited = 0;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            std::vector<const RobotQso*> credited;
            long long penalties = 0;
            // verdicts runs parallel to qsos: verdicts[q] judges logs[i].qsos[q].
            for (std::size_t q = 0; q < logs[i].qsos.size(); ++q) {
                if (results[i].verdicts[q].credited) {
                    // ContestScore is called below with these pointers, so it scores only the
                    // credited lines.
                    credited.push_back(&logs[i].qsos[q]);
                }
                // Penalties are summed over every line, credited or not.
                penalties += results[i].verdicts[q].penalty;
            }
            // The comparison is a bool and adds 0 or 1.
            partlyCredited += credited.size() < results[i].qsos;
            // Adding the penalties back must give the module's score of the credited lines alone.
            // In the penalty test below, a score of -6 with 6 in penalties and no credited line
            // gives 0.
            EXPECT_EQ(results[i].score + penalties, ContestScore(credited)) << results[i].call;

            std::vector<RobotQso> repeated = logs[i].qsos;
            for (std::size_t q = 0; q < logs[i].qsos.size(); q += 7) {
                repeated.push_back(logs[i].qsos[q]);
            }
            // SummedScore works line by line yet must count each identical repeat once, as
            // ContestScore does.
            EXPECT_EQ(SummedScore(repeated), ContestScore(repeated)) << results[i].call;
        }
        // More than half the logs must be partly credited; otherwise the identity above would
        // mostly be tested on full credit.
        EXPECT_GT(partlyCredited, logs.size() / 2);
    }
}

// The partner logs its side gap minutes away from RA3AA's time. With the default window of 3
// minutes, gaps of 0, 3 and -3 match and 4 leaves RA3AA's line NIL. So both ends of the window
// count, and the sign of the gap does not matter.
TEST(CrossCheck, WindowIsInclusive) {
    const struct {
        int gap;
        const char* verdict;
    } cases[] = {{0, "OK"}, {3, "OK"}, {-3, "OK"}, {4, "NIL"}};
    for (const auto& c : cases) {
        // A fresh two-log contest per case. RW9XYZ's received "1" matches the sent "00001" as a
        // number, so only the time decides the verdict.
        const auto results =
            CrossCheck({Log("RA3AA", {Qso("RW9XYZ", kNoon + 5, "00001", "00007")}),
                        Log("RW9XYZ", {Qso("RA3AA", kNoon + 5 + c.gap, "00007", "1")})},
                       CheckRules());
        // VerdictName returns a C string, so EXPECT_STREQ compares the text, not the pointer.
        EXPECT_STREQ(VerdictName(results[0].verdicts[0].verdict), c.verdict) << "gap " << c.gap;
    }
}

// RA3AA's received exchange is wrong and RW9XYZ's is right. Only RA3AA's line becomes BAD-EXCHANGE
// and loses credit, with the exchange actually sent as its detail. Its penalty is the rate times
// the QSO's points. RW9XYZ keeps a confirmed, credited QSO, and its detail names what the partner
// logged.
TEST(CrossCheck, OnlyTheOneWhoErredLosesAndPenaltiesUseTheQsosPoints) {
    CheckRules rules;
    rules.penaltyBadExchange = 3;
    // RA3AA copies 00008 for 00007; RW9XYZ copies RA3AA's 001 right ("00001" as a number).
    const auto results =
        CrossCheck({Log("RA3AA", {Qso("RW9XYZ", kNoon + 5, "00001", "00008", "160m")}),
                    Log("RW9XYZ", {Qso("RA3AA", kNoon + 6, "00007", "001", "160m")})},
                   rules);
    EXPECT_EQ(results[0].verdicts[0].verdict, Verdict::kBadExchange);
    EXPECT_EQ(results[0].verdicts[0].detail, "00007");
    EXPECT_EQ(results[0].verdicts[0].penalty, 6); // 3 x 2 points on 160m
    // With no credited line, the score is just the negative of the penalty.
    EXPECT_EQ(results[0].score, -6);
    EXPECT_EQ(results[1].verdicts[0].verdict, Verdict::kOk);
    EXPECT_EQ(results[1].verdicts[0].detail, "RA3AA logged 00008");
    EXPECT_EQ(results[1].confirmed, 1u);
}

// A field day's calls are all near each other: the logged call is another
// real station's, whose log lacks the QSO, while the near station's log
// holds it unmatched. The logged call is the bust, not a NIL, and among
// near stations the one whose exchanges agree wins.
TEST(CrossCheck, BustToAnotherRealStationsCall) {
    // LZ0AA logs LZ0DP, but LZ0DP's only QSO is with LZ0BB. LZ0DA and LZ0DQ each hold an unmatched
    // QSO with LZ0AA and are each one character from LZ0DP. LZ0DA's sent and received exchanges
    // mirror LZ0AA's; LZ0DQ's do not. So LZ0AA's line is busted toward LZ0DA, LZ0DA is credited,
    // LZ0DQ is left NIL, and LZ0DP keeps its own QSO.
    const auto results = CrossCheck(
        {Log("LZ0AA", {Qso("LZ0DP", kNoon + 10, "00011", "00021")}),
         Log("LZ0DA", {Qso("LZ0AA", kNoon + 10, "00021", "00011")}), // distance 1, agrees
         Log("LZ0DQ", {Qso("LZ0AA", kNoon + 9, "00031", "00099")}),  // distance 1, disagrees
         Log("LZ0DP", {Qso("LZ0BB", kNoon + 10, "00041", "00051")}),
         Log("LZ0BB", {Qso("LZ0DP", kNoon + 10, "00051", "00041")})},
        CheckRules());
    EXPECT_EQ(results[0].verdicts[0].verdict, Verdict::kBusted);
    // The detail names the station the QSO was really with.
    EXPECT_EQ(results[0].verdicts[0].detail, "LZ0DA");
    EXPECT_EQ(results[1].verdicts[0].verdict, Verdict::kOk);
    EXPECT_EQ(results[1].verdicts[0].detail, "LZ0AA logged LZ0DP");
    EXPECT_EQ(results[2].verdicts[0].verdict, Verdict::kNil);
    EXPECT_EQ(results[3].verdicts[0].verdict, Verdict::kOk);
}

// RN4KL logs each of four QSOs 60 minutes later than its partner does, far outside the 3-minute
// window. The check must find the 60-minute offset across all four partners and take it out, so
// all four are confirmed. The partners' own clocks show no offset.
TEST(CrossCheck, ClockAnHourOffIsFoundAndTakenOut) {
    // others[k] is partner k's log, holding one QSO.
    std::vector<RobotQso> late, others[4];
    const char* calls[] = {"RA3AA", "RW9XYZ", "UA1ABC", "RZ6DE"};
    for (int k = 0; k < 4; ++k) {
        // The late station's clock is an hour ahead; each partner logs true time.
        late.push_back(Qso(calls[k], kNoon + 60 + 7 * k, "0000" + std::to_string(k + 1), "00009"));
        // Each partner sends 00009 and receives k+1, mirroring RN4KL's line for that partner; the
        // partners' times are 7 minutes apart.
        others[k].push_back(Qso("RN4KL", kNoon + 7 * k, "00009", "0000" + std::to_string(k + 1)));
    }
    // RN4KL's log goes first, so results[0] is its result and results[1] is RA3AA's.
    std::vector<SubmittedLog> logs = {Log("RN4KL", late)};
    for (int k = 0; k < 4; ++k) {
        logs.push_back(Log(calls[k], others[k]));
    }
    const auto results = CrossCheck(logs, CheckRules());
    // front() on an empty clock list is undefined, so an empty list is read as an offset of 0.
    EXPECT_EQ((results[0].clock.empty() ? 0 : results[0].clock.front().offsetMinutes), 60);
    EXPECT_EQ(results[0].confirmed, 4u);
    EXPECT_EQ((results[1].clock.empty() ? 0 : results[1].clock.front().offsetMinutes), 0);
    EXPECT_EQ(results[1].verdicts[0].verdict, Verdict::kOk);
}

TEST(CrossCheck, RefusedOutOfThePeriodAndRepeatedLines) {
    // A thirty-minute contest period that opens at the minute kNoon stands for.
    CheckRules rules = ParseRules("start = 2025-06-11 1200\nend = 2025-06-11 1230\n");
    // The RTTY line is marked as the reader would mark a line in a mode outside the contest: no
    // contest mode, plus the module's refusal. CrossCheck must turn that into REFUSED.
    RobotQso rtty = Qso("RW9XYZ", kNoon + 1, "00001", "00001");
    rtty.SetHostMode("RTTY");
    rtty.mode = ContestMode::kNone;
    rtty.refusal = ModuleRefusal(rtty);
    // The second line is matched by RW9XYZ's log. The third repeats the call on the same band
    // three minutes later and is a dupe. The fourth falls 45 minutes after the start, past the
    // period's end.
    const auto results = CrossCheck({Log("RA3AA", {rtty, Qso("RW9XYZ", kNoon + 2, "00002", "00002"),
                                                   Qso("RW9XYZ", kNoon + 5, "00003", "00003"),
                                                   Qso("RW9XYZ", kNoon + 45, "00004", "00004")}),
                                     Log("RW9XYZ", {Qso("RA3AA", kNoon + 2, "00002", "00002")})},
                                    rules);
    const Verdict want[] = {Verdict::kRefused, Verdict::kOk, Verdict::kDupe, Verdict::kOut};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(results[0].verdicts[q].verdict, want[q]) << "line " << q + 1;
    }
    // The refusal's reason is carried into the verdict's detail.
    EXPECT_NE(results[0].verdicts[0].detail.View().find("not a contest mode"), std::string::npos);
}

// Each pair is checked in both orders, so the distance must be symmetric. Swapping adjacent
// characters (VL and LV) costs 1, not 2. A /P suffix costs two insertions. The empty call is as
// far from AB as AB is long.
TEST(CallDistance, CountsTranspositionsAsOneEdit) {
    const struct {
        const char *a, *b;
        int distance;
    } cases[] = {
        {"UA3VLM", "UA3VLM", 0},
        {"UA3VLM", "UA3VKM", 1},
        {"UA3VLM", "UA3LVM", 1},
        {"UA3VLM", "UA3VL", 1},
        {"UA3VLM", "UA3VLMM", 1},
        {"LZ0AA", "LZ0DP", 2},
        {"UA3VLM", "RA3VLK", 2},
        {"UA3VLM", "RW3XLK", 3},
        {"UA3VLM", "UA3VLM/P", 2},
        {"K1AB", "UA3VLM", 3},
        {"", "AB", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(CallDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

// The letters' test never turns away a pair within the distance: every
// pair of calls made two edits apart (substitutions, insertions, deletions
// or transpositions of the call's own or other characters) that is within
// two passes.
TEST(CallDistance, LettersNeverTurnAwayNearCalls) {
    // Letters from the test calls plus characters absent from them, so the edits both reuse and
    // bring in characters.
    const std::string alphabet = "AUR30/Z";
    // Every single edit of call, duplicates allowed: an insertion at each of size+1 places and a
    // substitution at each of size places for every alphabet character, a deletion at each place,
    // and a swap of each adjacent pair. For UA3VLM that is 49 + 42 + 6 + 5 = 102 strings.
    auto edits = [&](const std::string& call) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i <= call.size(); ++i) {
            for (const char c : alphabet) {
                out.push_back(call.substr(0, i) + c + call.substr(i)); // insertion
                if (i < call.size()) {
                    out.push_back(call.substr(0, i) + c + call.substr(i + 1)); // substitution
                }
            }
            if (i < call.size()) {
                out.push_back(call.substr(0, i) + call.substr(i + 1)); // deletion
            }
            if (i + 1 < call.size()) {
                std::string swapped = call;
                std::swap(swapped[i], swapped[i + 1]);
                out.push_back(swapped);
            }
        }
        return out;
    };
    // Each call is edited twice over. That gives every string two such edits away, including pairs
    // of edits that undo each other.
    for (const std::string call : {"UA3VLM", "RA3AA", "R3A"}) {
        for (const std::string& once : edits(call)) {
            for (const std::string& twice : edits(once)) {
                // Only pairs that CallDistance counts as near are put to MayBeWithin. The
                // prefilter may let far pairs through but must never drop a near one.
                if (CallDistance(call, twice) <= 2) {
                    EXPECT_TRUE(MayBeWithin(CallLetters(call), CallLetters(twice)))
                        << call << " " << twice;
                }
            }
        }
    }
    // And it does turn calls away: UA3VLM and K1AB share no letter.
    EXPECT_FALSE(MayBeWithin(CallLetters("UA3VLM"), CallLetters("K1AB")));
}

TEST(RulesFile, KeysDefaultsAndRefusals) {
    // A text holding only a comment and a blank line yields the defaults.
    const CheckRules defaults = ParseRules("# nothing but a comment\n\n");
    EXPECT_EQ(defaults.windowMinutes, 3);
    EXPECT_TRUE(defaults.creditUnique && defaults.creditNoLog);
    EXPECT_EQ(defaults.penaltyNil + defaults.penaltyBusted + defaults.penaltyBadExchange, 0);
    EXPECT_FALSE(defaults.hasPeriod);

    // Spaces around = are optional, and a trailing # comment and a CRLF line ending are both
    // stripped.
    const CheckRules set = ParseRules("window_minutes = 15  # CQ WW's\ncredit_unique=no\n"
                                      "credit_no_log = no\npenalty_nil = 3\npenalty_busted = 2\n"
                                      "penalty_bad_exchange = 1\r\nstart = 2025-06-14 1200\n"
                                      "end = 2025-06-15 1159\n");
    EXPECT_EQ(set.windowMinutes, 15);
    EXPECT_FALSE(set.creditUnique || set.creditNoLog);
    EXPECT_EQ(std::make_tuple(set.penaltyNil, set.penaltyBusted, set.penaltyBadExchange),
              std::make_tuple(3, 2, 1));
    // MinutesText renders the stored minutes back in the file's own form.
    EXPECT_EQ(MinutesText(set.startMinutes), "2025-06-14 1200");
    EXPECT_EQ(MinutesText(set.endMinutes), "2025-06-15 1159");
    // Writing, reading and writing again gives the same text, so RulesText loses nothing that
    // ParseRules reads.
    EXPECT_EQ(RulesText(ParseRules(RulesText(set))), RulesText(set));

    // Each bad text must throw a RulesError whose message contains the expected words. Errors
    // found on a line name that line; a start without an end is refused for the file as a whole.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"window_minutes = 3\nwindow = 3\n", "line 2: unknown key \"window\""},
        {"credit_unique = maybe\n", "line 1: credit_unique needs yes or no"},
        {"penalty_nil = -1\n", "line 1: penalty_nil needs a whole number"},
        {"start = 2025-02-30 1200\nend = 2025-03-01 1200\n", "line 1: start needs YYYY-MM-DD"},
        {"start = 2025-06-14 1200\n", "start and end go together"},
        {"just words\n", "line 1: expected key = value"},
    };
    for (const auto& r : refused) {
        try {
            ParseRules(r.text);
            // Reached only if ParseRules returned instead of throwing.
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const RulesError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace stats::robot
