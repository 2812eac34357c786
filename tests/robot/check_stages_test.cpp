// The check's stages on small hand-made contests: each stage's rule where
// real contests tried it, and the credit and score of every verdict against
// values worked out by hand.
#include <gtest/gtest.h>

#include "host/robot/check/cross_check.h"
#include "host/robot/check/exchange.h"
#include "host/robot/check/rules_file.h"
#include "tests/robot/hand_made_contest.h"

namespace stats::robot {
namespace {

// Gives the verdict's name as the reports print it, e.g. "OK" or "BUSTED", so cases can compare
// plain strings.
const char* VerdictOf(const std::vector<LogResult>& results, std::size_t log, std::size_t qso) {
    return VerdictName(results[log].verdicts[qso].verdict);
}

// RA3AA logs RW9XYZ's call wrong; RW9XYZ logs RA3AA right, `gap` minutes
// later, with the exchanges given.
struct BustCase {
    const char* name;
    const char* logged;    // what RA3AA wrote for RW9XYZ
    int gap;               // RW9XYZ's line minus RA3AA's, minutes
    const char* theirRcvd; // what RW9XYZ received of RA3AA's 00011
    const char* verdict;   // RA3AA's line
};

// The packed keys say what the texts' comparison says: equal keys of short
// fields are the same exchange, different keys never are, long ones go back
// to the texts.
TEST(ExchangeKeys, AgreeWithTheComparisonOfTheTexts) {
    // The list pairs spellings that differ only in leading zeros or letter case. It also holds
    // letter-digit mixes, numbers past 64 bits, and text long enough that a key cannot hold it.
    const std::string_view fields[] = {"1",
                                       "01",
                                       "00001",
                                       "0",
                                       "000",
                                       "10",
                                       "100",
                                       "12345",
                                       "012345",
                                       "EP",
                                       "ep",
                                       "A1",
                                       "1A",
                                       "5NN",
                                       "9999999",
                                       "09999999",
                                       "99999999",
                                       "18446744073709551616",
                                       "0000000000000000000000001",
                                       "MOSCOW-REGION",
                                       "MOSCOW-REGIONS"};
    for (std::string_view a : fields) {
        for (std::string_view b : fields) {
            // Every pair, both orders and each field with itself, is compared once by the keys and
            // once by the texts.
            const std::uint64_t ka = ExchangeKey(a), kb = ExchangeKey(b);
            ASSERT_NE(ka, 0u) << a;
            // Equal keys decide on their own unless kLongExchange is set in them; then the texts
            // are compared. Unequal keys always mean different exchanges.
            const bool sameByKeys = ka == kb && ((ka & kLongExchange) == 0 || SameExchange(a, b));
            EXPECT_EQ(sameByKeys, SameExchange(a, b)) << a << " / " << b;
        }
    }
    EXPECT_EQ(ExchangeKey(""), 0u);
}

TEST(Busts, NeedTheRealPartnersLineWithinTheWindowAndAgreeingExchanges) {
    // The time window is plus or minus 3 minutes, so a gap of 3 is still a bust and 4 is not. "11"
    // against "00011" still agrees, and three edits are too many. A blank received exchange on the
    // other side does not stop the bust.
    const BustCase cases[] = {
        {"one letter off", "RW9XYA", 0, "00011", "BUSTED"},
        {"transposed", "RW9XZY", 1, "11", "BUSTED"},
        {"at the window's edge", "RW9XYA", 3, "00011", "BUSTED"},
        {"the edge before", "RW9XYA", -3, "00011", "BUSTED"},
        {"a minute beyond", "RW9XYA", 4, "00011", "UNIQUE"},
        {"exchanges disagree", "RW9XYA", 0, "00099", "UNIQUE"},
        {"three edits", "RW9ABC", 0, "00011", "UNIQUE"},
        {"one way, the other side empty", "RW9XYA", 0, "", "BUSTED"},
    };
    for (const BustCase& c : cases) {
        // RA3AA's line sits at noon+10 and RW9XYZ's at noon+10+gap, so gap alone sets the distance
        // in time.
        const auto results =
            CrossCheck({Log("RA3AA", {Qso(c.logged, kNoon + 10, "00011", "00022")}),
                        Log("RW9XYZ", {Qso("RA3AA", kNoon + 10 + c.gap, "00022", c.theirRcvd)})},
                       CheckRules());
        EXPECT_STREQ(VerdictOf(results, 0, 0), c.verdict) << c.name;
        // On a bust the detail names the real call and partner points at log 1, whose line is then
        // OK with detail "RA3AA logged <wrong call>". Otherwise RA3AA has no line for RW9XYZ, so
        // RW9XYZ's line is NIL.
        if (std::string(c.verdict) == "BUSTED") {
            EXPECT_EQ(results[0].verdicts[0].detail, "RW9XYZ") << c.name;
            EXPECT_EQ(results[0].verdicts[0].partner.log, 1u) << c.name;
            EXPECT_STREQ(VerdictOf(results, 1, 0), "OK") << c.name;
            EXPECT_EQ(results[1].verdicts[0].detail, std::string("RA3AA logged ") + c.logged);
        } else {
            EXPECT_STREQ(VerdictOf(results, 1, 0), "NIL") << c.name;
        }
    }
}

TEST(Busts, BothSidesBustedEachOthersCall) {
    // LZ1AB logged LZ2CE for LZ2CD, and LZ2CD logged LZ1AV for LZ1AB, one minute apart with
    // agreeing exchanges. Each line is a bust naming the other's real call.
    const auto results = CrossCheck({Log("LZ1AB", {Qso("LZ2CE", kNoon, "00011", "00022")}),
                                     Log("LZ2CD", {Qso("LZ1AV", kNoon + 1, "00022", "00011")})},
                                    CheckRules());
    EXPECT_STREQ(VerdictOf(results, 0, 0), "BUSTED");
    EXPECT_EQ(results[0].verdicts[0].detail, "LZ2CD");
    EXPECT_STREQ(VerdictOf(results, 1, 0), "BUSTED");
    EXPECT_EQ(results[1].verdicts[0].detail, "LZ1AB");
}

TEST(Busts, NoneInADenseFieldWithoutAgreeingExchanges) {
    // Every call within two edits of every other; each line's partner
    // logged nothing that agrees.
    const auto results = CrossCheck({Log("LZ0AA", {Qso("LZ0AB", kNoon, "00001", "00005")}),
                                     Log("LZ0AB", {Qso("LZ0BA", kNoon, "00002", "00006")}),
                                     Log("LZ0BA", {Qso("LZ0AA", kNoon, "00003", "00007")})},
                                    CheckRules());
    for (std::size_t log = 0; log < 3; ++log) {
        EXPECT_STREQ(VerdictOf(results, log, 0), "NIL") << log;
    }
}

TEST(Matching, AgreeingExchangesWinOverTheNearerTimeAndTheReportIsComparedWhenAsked) {
    // RW9XYZ worked RA3AA twice, two minutes apart; RA3AA's one line is the
    // second QSO by its numbers, though nearer the first in time.
    RobotQso first = Qso("RA3AA", kNoon + 10, "00005", "00017");
    RobotQso second = Qso("RA3AA", kNoon + 12, "00006", "00018");
    // RA3AA's 00018/00006 agrees only with RW9XYZ's second line at noon+12, 2 minutes off and
    // within the window. The first line, at the same minute, loses to it.
    const auto results = CrossCheck({Log("RA3AA", {Qso("RW9XYZ", kNoon + 10, "00018", "00006")}),
                                     Log("RW9XYZ", {first, second})},
                                    CheckRules());
    EXPECT_STREQ(VerdictOf(results, 0, 0), "OK");
    EXPECT_EQ(results[0].verdicts[0].partner.qso, 1u);
    EXPECT_STREQ(VerdictOf(results, 1, 1), "OK");

    // This line goes into RA3AA's log; it received report 009 where RW9XYZ's line says it sent
    // 008.
    RobotQso mine = Qso("RW9XYZ", kNoon, "00001", "00002");
    mine.rstSent = "007";
    mine.rstRcvd = "009"; // RW9XYZ sent 008
    RobotQso theirs = Qso("RA3AA", kNoon, "00002", "00001");
    theirs.rstSent = "008";
    theirs.rstRcvd = "007";
    const std::vector<SubmittedLog> logs = {Log("RA3AA", {mine}), Log("RW9XYZ", {theirs})};
    // With default rules the reports are not compared, so the mismatch still leaves OK.
    EXPECT_STREQ(VerdictOf(CrossCheck(logs, CheckRules()), 0, 0), "OK");
    CheckRules compare;
    compare.compareReport = true;
    const auto compared = CrossCheck(logs, compare);
    EXPECT_STREQ(VerdictOf(compared, 0, 0), "BAD-EXCHANGE");
    // The BAD-EXCHANGE detail is what the other side logged as sent, report then exchange. The
    // partner's detail gives what RA3AA logged, "RA3AA logged 009 00002".
    EXPECT_EQ(compared[0].verdicts[0].detail, "008 00002");
    EXPECT_EQ(compared[1].verdicts[0].detail, "RA3AA logged 009 00002");
}

TEST(Dupes, OnlyAgainstAnEarlierCreditedLineAndTheyStillConfirm) {
    // RA3AA logged RW9XYZ twice in one round, RW9XYZ the second time in
    // the next round: RA3AA's repeat is a DUPE and still confirms it. Then a
    // repeat of a line that did not count, and minute 59, in no round.
    const auto results = CrossCheck({Log("RA3AA", {Qso("RW9XYZ", kNoon + 18, "00001", "00011"),
                                                   Qso("RW9XYZ", kNoon + 19, "00002", "00012"),
                                                   Qso("UA9AAA", kNoon + 21, "00003", "00031"),
                                                   Qso("UA9AAA", kNoon + 30, "00004", "00032"),
                                                   Qso("UA3BBB", kNoon + 59, "00005", "00041"),
                                                   Qso("UA3BBB", kNoon + 59, "00006", "00042")}),
                                     Log("RW9XYZ", {Qso("RA3AA", kNoon + 18, "00011", "00001"),
                                                    Qso("RA3AA", kNoon + 21, "00012", "00002")}),
                                     Log("UA9AAA", {Qso("RA3AA", kNoon + 30, "00032", "00004")}),
                                     Log("UA3BBB", {Qso("RA3AA", kNoon + 59, "00041", "00005"),
                                                    Qso("RA3AA", kNoon + 59, "00042", "00006")})},
                                    CheckRules());
    const char* want[] = {"OK", "DUPE", "NIL", "OK", "OK", "OK"};
    for (std::size_t q = 0; q < 6; ++q) {
        EXPECT_STREQ(VerdictOf(results, 0, q), want[q]) << "line " << q + 1;
    }
    // A DUPE's partner points into its own log (log 0), at the earlier line's index (0).
    EXPECT_EQ(results[0].verdicts[1].partner.log, 0u) << "the earlier line";
    EXPECT_EQ(results[0].verdicts[1].partner.qso, 0u) << "the earlier line";
    // RW9XYZ's minute-21 line matches RA3AA's repeat at minute 19, within the window, so the dupe
    // still confirms it.
    EXPECT_STREQ(VerdictOf(results, 1, 1), "OK") << "confirmed by the repeat";
    EXPECT_EQ(results[1].verdicts[1].partner.qso, 1u);
}

// RA3AA's lines 2 to 5 are dated a day early; three partners confirm them.
std::vector<SubmittedLog> MisdatedBlock() {
    const char* calls[] = {"UA1AAA", "UA9BBB", "UA3CCC", "UA1DDD", "UA9EEE", "UA3FFF"};
    std::vector<RobotQso> mine;
    // Slot 0 is held for RA3AA's log and filled at the end, once its lines are built.
    std::vector<SubmittedLog> logs(1);
    for (int q = 0; q < 6; ++q) {
        const std::int64_t when = kNoon + 4 * q;
        const bool misdated = q >= 1 && q <= 4;
        const std::string sent = "0000" + std::to_string(q + 1);
        const std::string rcvd = "0010" + std::to_string(q + 1);
        mine.push_back(Qso(calls[q], misdated ? when - 1440 : when, sent, rcvd));
        logs.push_back(Log(calls[q], {Qso("RA3AA", when, rcvd, sent)}));
    }
    logs[0] = Log("RA3AA", mine);
    return logs;
}

TEST(ClockSegments, ABlockDatedADayEarlyIsCorrectedAndChargedToItsLog) {
    const std::vector<SubmittedLog> logs = MisdatedBlock();
    const auto results = CrossCheck(logs, ParseRules("start = 2025-06-11 0000\n"
                                                     "end = 2025-06-11 2359\n"));
    ASSERT_EQ(results[0].clock.size(), 1u);
    EXPECT_EQ(results[0].clock[0].firstLine, 2);
    EXPECT_EQ(results[0].clock[0].lastLine, 5);
    EXPECT_EQ(results[0].clock[0].offsetMinutes, -1440);
    EXPECT_EQ(results[0].clock[0].partnerLines, 4);
    for (std::size_t log = 0; log < logs.size(); ++log) {
        for (std::size_t q = 0; q < logs[log].qsos.size(); ++q) {
            EXPECT_STREQ(VerdictOf(results, log, q), "OK") << log << " " << q;
        }
        // The offset is charged only to RA3AA; no partner log gets a segment.
        if (log > 0) {
            EXPECT_TRUE(results[log].clock.empty()) << log;
        }
    }

    // A committee that corrects no clock: the off lines as logged (out of
    // the period), their partners keep their QSOs.
    const auto asLogged = CrossCheck(logs, ParseRules("start = 2025-06-11 0000\n"
                                                      "end = 2025-06-11 2359\n"
                                                      "correct_clock = no\n"));
    EXPECT_STREQ(VerdictOf(asLogged, 0, 1), "OUT");
    EXPECT_STREQ(VerdictOf(asLogged, 0, 0), "OK");
    EXPECT_STREQ(VerdictOf(asLogged, 2, 0), "OK");
    EXPECT_EQ(asLogged[2].verdicts[0].detail, "the other log's time is off by -1440 minutes");
}

TEST(ClockSegments, NoneFromScatteredDifferencesOrWithinTheWindow) {
    // The differences from the partners' times (5, 30, 4, 9, 17, 2 minutes) share no single
    // offset, so no segment is found. The 2-minute line is OK and the 30-minute one is NIL.
    const int scattered[] = {5, 30, 4, 9, 17, 2};
    std::vector<RobotQso> mine;
    std::vector<SubmittedLog> logs(1);
    for (int q = 0; q < 6; ++q) {
        const std::string call = "UA" + std::to_string(q + 1) + "AAA";
        const std::string sent = "0000" + std::to_string(q + 1);
        const std::string rcvd = "0010" + std::to_string(q + 1);
        mine.push_back(Qso(call, kNoon + 10 * q + scattered[q], sent, rcvd));
        logs.push_back(Log(call, {Qso("RA3AA", kNoon + 10 * q, rcvd, sent)}));
    }
    logs[0] = Log("RA3AA", mine);
    const auto results = CrossCheck(logs, CheckRules());
    EXPECT_TRUE(results[0].clock.empty());
    EXPECT_STREQ(VerdictOf(results, 0, 5), "OK") << "2 minutes is within the window";
    EXPECT_STREQ(VerdictOf(results, 0, 1), "NIL");
}

TEST(Verdicts, ALineOurReaderCouldNotReadMakesNoNil) {
    // RW9XYZ's only line is unreadable, with a refusal and no band. It is REFUSED, and RA3AA's
    // line is still OK with a detail saying why it could not be confirmed.
    RobotQso unreadable = Qso("RA3AA", kNoon + 1, "00022", "00011");
    unreadable.band = "";
    unreadable.unreadable = true;
    unreadable.refusal = "the frequency \"99999\" lies in no band";
    const auto results = CrossCheck(
        {Log("RA3AA", {Qso("RW9XYZ", kNoon, "00011", "00022")}), Log("RW9XYZ", {unreadable})},
        CheckRules());
    EXPECT_STREQ(VerdictOf(results, 0, 0), "OK");
    EXPECT_EQ(results[0].verdicts[0].detail, "the other log's line could not be read");
    EXPECT_STREQ(VerdictOf(results, 1, 0), "REFUSED");
}

TEST(Verdicts, NilShowsTheNearestLinesOfTheOtherLog) {
    // RA3AA's line at noon+30 has no match. The nearest lines shown are those within 30 minutes
    // that logged a call up to two edits from RA3AA, sorted by distance: index 0 (20 minutes),
    // then index 2 (25). UA9ZZZ is left out though only 1 minute away, and index 3 is 31 minutes
    // off.
    const auto results =
        CrossCheck({Log("RA3AA", {Qso("RW9XYZ", kNoon + 30, "00011", "00022")}),
                    Log("RW9XYZ", {Qso("RA3AB", kNoon + 10, "00021", "00011"),  // two edits: shown
                                   Qso("UA9ZZZ", kNoon + 31, "00022", "00099"), // another call
                                   Qso("RA3AA", kNoon + 55, "00023", "00012"),  // 25 minutes
                                   Qso("RA3AA", kNoon + 61, "00024", "00013")})}, // beyond 30
                   CheckRules());
    ASSERT_STREQ(VerdictOf(results, 0, 0), "NIL");
    const LineRefList& nearest = results[0].verdicts[0].nearest;
    ASSERT_EQ(nearest.size(), 2u);
    EXPECT_EQ(nearest[0].qso, 0u) << "20 minutes";
    EXPECT_EQ(nearest[1].qso, 2u) << "25 minutes";
}

TEST(Scores, EachVerdictsCreditAndPenaltyAgainstWorkedOutValues) {
    // Foreign calls on 40 m CW: a credited QSO is 1 point and 5 for its
    // station and mode on the band; no region.
    CheckRules rules =
        ParseRules("penalty_nil = 1\npenalty_busted = 2\npenalty_bad_exchange = 1\n");
    const auto results =
        CrossCheck({Log("DL1AA", {Qso("DL2BB", kNoon, "00001", "00101"),        // OK
                                  Qso("DL3CC", kNoon + 2, "00002", "00301"),    // UNIQUE
                                  Qso("DL4DD", kNoon + 4, "00003", "00401"),    // NO-LOG
                                  Qso("DL5EE", kNoon + 6, "00004", "00501"),    // NIL
                                  Qso("DL6FF", kNoon + 8, "00005", "00699"),    // BAD-EXCHANGE
                                  Qso("DL7GQ", kNoon + 10, "00006", "00701"),   // BUSTED
                                  Qso("DL2BB", kNoon + 12, "00007", "00102")}), // DUPE
                    Log("DL2BB", {Qso("DL1AA", kNoon, "00101", "00001"),
                                  Qso("DL4DD", kNoon + 5, "00102", "00402")}),
                    Log("DL5EE", {Qso("DL9ZZ", kNoon + 6, "00501", "00901")}),
                    Log("DL6FF", {Qso("DL1AA", kNoon + 8, "00601", "00005")}),
                    Log("DL7GG", {Qso("DL1AA", kNoon + 10, "00701", "00006")})},
                   rules);
    const char* want[] = {"OK", "UNIQUE", "NO-LOG", "NIL", "BAD-EXCHANGE", "BUSTED", "DUPE"};
    const bool credited[] = {true, true, true, false, false, false, false};
    const int penalty[] = {0, 0, 0, 1, 1, 2, 0};
    for (std::size_t q = 0; q < 7; ++q) {
        EXPECT_STREQ(VerdictOf(results, 0, q), want[q]) << q;
        EXPECT_EQ(results[0].verdicts[q].credited, credited[q]) << q;
        EXPECT_EQ(results[0].verdicts[q].penalty, penalty[q]) << q;
    }
    EXPECT_EQ(results[0].qsos, 7u);
    EXPECT_EQ(results[0].confirmed, 1u);
    EXPECT_EQ(results[0].credited, 3u);
    // The three credited lines (OK, UNIQUE, NO-LOG) are 6 each, 18 in all, less 1 + 1 + 2 in
    // penalties, giving 14. Only the OK line counts as confirmed.
    EXPECT_EQ(results[0].score, 3 * (1 + 5) - 1 - 1 - 2);
}

} // namespace
} // namespace stats::robot
