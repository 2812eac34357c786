/*
 * Checks the record log the statistics keep: QsoRecord equality, and QsoLog's Add, Contains,
 * RemoveFirst, Clear, indexing, iteration and HasInRound, plus the first-seen band list. Each test
 * builds records through Record, so they differ only in call, band, mode or time, and adds them in
 * a known order. The tests hold that Add refuses a record equal to one already held. RemoveFirst
 * takes the first match in log order by call, mode and band, and later records keep both their
 * addresses and their order. The key-table lookups keep records apart even when their keys
 * collide.
 */
#include <gtest/gtest.h>

#include "host/library/host_calls.h"
#include "log/qso_log.h"
#include "rules/round.h"
#include "tests/support/table_keys.h"

namespace stats {
namespace {

// Fills every compared field with fixed values, so two records made here differ only in the four
// arguments; pairCall is set to the call.
QsoRecord Record(const std::string& call, const std::string& band = "80m",
                 const std::string& mode = "CW", COleDateTime time = OleTime(2012, 9, 12, 10, 5)) {
    QsoRecord r;
    r.call = r.pairCall = call;
    r.band = band;
    r.mode = mode;
    r.rstSent = r.rstRcvd = "599";
    r.exchSent = "00101";
    r.exchRcvd = "00202";
    r.freqKhz = 3550;
    r.time = time;
    return r;
}

TEST(QsoRecord, EqualOnlyWhenEveryFieldIs) {
    const QsoRecord base = Record("RA3ABC");
    EXPECT_EQ(base, base);
    // Each entry pairs a label with a captureless lambda that changes one field; such a lambda
    // converts to the plain function pointer the array holds.
    const std::pair<const char*, void (*)(QsoRecord&)> changes[] = {
        {"call case", [](QsoRecord& r) { r.call = "ra3abc"; }},
        {"pairCall", [](QsoRecord& r) { r.pairCall = "X"; }},
        {"auxText", [](QsoRecord& r) { r.auxText = "x"; }},
        {"band", [](QsoRecord& r) { r.band = "40m"; }},
        {"mode", [](QsoRecord& r) { r.mode = "SSB"; }},
        {"rstRcvd", [](QsoRecord& r) { r.rstRcvd = "589"; }},
        {"rstSent", [](QsoRecord& r) { r.rstSent = "589"; }},
        {"exchRcvd", [](QsoRecord& r) { r.exchRcvd = "00203"; }},
        {"exchSent", [](QsoRecord& r) { r.exchSent = "00102"; }},
        {"region", [](QsoRecord& r) { r.region = "MA"; }},
        {"freqKhz", [](QsoRecord& r) { r.freqKhz = 3551; }},
        {"one second", [](QsoRecord& r) { r.time = OleTime(2012, 9, 12, 10, 5, 1); }},
        {"status", [](QsoRecord& r) { r.time.m_status = COleDateTime::invalid; }},
        {"trailing blank", [](QsoRecord& r) { r.call += " "; }},
    };
    for (const auto& change : changes) {
        // A fresh copy for each change, so each inequality rests on one field alone. The list
        // shows that comparison is case-sensitive and notices a trailing blank, a one-second step
        // and the time's status flag.
        QsoRecord other = base;
        change.second(other);
        EXPECT_NE(base, other) << change.first;
    }
}

// 0.0 and -0.0 are equal as doubles, so the second Add is refused as a duplicate; whatever the log
// compares or hashes for times must not split the two zeros.
TEST(QsoRecord, ZeroAndNegativeZeroDatesAreEqual) {
    QsoLog log;
    ASSERT_TRUE(log.Add(Record("X", "80m", "CW", COleDateTime(0.0, COleDateTime::valid))));
    EXPECT_FALSE(log.Add(Record("X", "80m", "CW", COleDateTime(-0.0, COleDateTime::valid))));
    EXPECT_EQ(log.size(), 1u);
}

TEST(QsoLog, RemovalClosesTheGapInOrder) {
    QsoLog log;
    log.Add(Record("A"));
    log.Add(Record("B"));
    log.Add(Record("C"));
    // RemoveFirst takes call, mode, band, unlike Record's call, band, mode order.
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].call, "B");
    EXPECT_EQ(log[1].call, "C");
    EXPECT_FALSE(log.Contains(Record("A")));
    EXPECT_TRUE(log.Contains(Record("C")));
}

// Collects calls through range-for iteration, so tests can compare the iteration order with
// operator[].
std::vector<std::string> Calls(const QsoLog& log) {
    std::vector<std::string> calls;
    for (const QsoRecord& r : log) {
        calls.push_back(r.call);
    }
    return calls;
}

TEST(QsoLog, RemovalMovesNoLaterRecordAndTheFreedSlotGoesToTheEnd) {
    QsoLog log;
    for (const char* call : {"A", "B", "C", "D"}) {
        log.Add(Record(call));
    }
    // Addresses are taken before the removals; the later checks show that removal moves no
    // surviving record in memory, only its place in the order.
    const QsoRecord* c = &log[2];
    const QsoRecord* d = &log[3];
    ASSERT_TRUE(log.RemoveFirst("B", "CW", "80m"));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    EXPECT_EQ(&log[0], c);
    EXPECT_EQ(&log[1], d);
    // The added records fill slots the removals freed, yet they come after C and D in both
    // indexing and iteration.
    log.Add(Record("E"));
    log.Add(Record("F"));
    log.Add(Record("G"));
    EXPECT_EQ(Calls(log), (std::vector<std::string>{"C", "D", "E", "F", "G"}));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].call, Calls(log)[i]) << i;
    }
    EXPECT_FALSE(log.Contains(Record("A")));
    EXPECT_TRUE(log.Contains(Record("E")));
    // Removing the last record and then the first, then adding H, exercises the freed slots again:
    // H still goes to the end.
    ASSERT_TRUE(log.RemoveFirst("G", "CW", "80m"));
    ASSERT_TRUE(log.RemoveFirst("C", "CW", "80m"));
    log.Add(Record("H"));
    EXPECT_EQ(Calls(log), (std::vector<std::string>{"D", "E", "F", "H"}));
}

// Records whose keys share a table entry share a ring of slots there; the
// texts still tell them apart.
TEST(QsoLog, CallsSharingATableKeyStayApart) {
    // The two calls are chosen so EntryTableKey gives both the same value for CW on 80m, which
    // forces them into one table entry.
    const auto [a, b] = testing::CallsSharingAKey(
        [](const std::string& call) { return EntryTableKey(call, "CW", "80m"); });
    QsoLog log;
    log.Add(Record(a, "80m", "CW", OleTime(2012, 9, 12, 10, 1)));
    log.Add(Record(b, "80m", "CW", OleTime(2012, 9, 12, 10, 2)));
    log.Add(Record(a, "80m", "CW", OleTime(2012, 9, 12, 10, 3)));
    // b at 10:02 is already held, so the shared entry still finds the exact duplicate among a's
    // records.
    EXPECT_FALSE(log.Add(Record(b, "80m", "CW", OleTime(2012, 9, 12, 10, 2))));
    // No b record has 10:01; that time belongs to a.
    EXPECT_FALSE(log.Contains(Record(b, "80m", "CW", OleTime(2012, 9, 12, 10, 1))));
    ASSERT_TRUE(log.RemoveFirst(b, "CW", "80m"));
    // b had one record, so the second removal finds nothing and returns false.
    EXPECT_FALSE(log.RemoveFirst(b, "CW", "80m"));
    ASSERT_EQ(log.size(), 2u);
    ASSERT_TRUE(log.RemoveFirst(a, "CW", "80m"));
    // Removing a took its 10:01 record, the first of a in log order, so only the 10:03 one is
    // left.
    EXPECT_EQ(log[0].time, OleTime(2012, 9, 12, 10, 3));

    const std::int64_t round = RoundOf(CivilTime{2012, 9, 12, 10, 15, 0});
    // A second pair whose RoundTableKey collides for CW in the round that holds 10:15.
    const auto [c, d] = testing::CallsSharingAKey(
        [&](const std::string& call) { return RoundTableKey(call, "CW", round); });
    QsoLog rounds;
    rounds.Add(Record(c, "80m", "CW", OleTime(2012, 9, 12, 10, 5)));
    EXPECT_TRUE(rounds.HasInRound(c, "CW", round));
    EXPECT_FALSE(rounds.HasInRound(d, "CW", round));
    rounds.Add(Record(d, "40m", "CW", OleTime(2012, 9, 12, 10, 6)));
    // Removing c must clear only c's round flag; d, on another band in the same round and mode,
    // stays.
    ASSERT_TRUE(rounds.RemoveFirst(c, "CW", "80m"));
    EXPECT_FALSE(rounds.HasInRound(c, "CW", round));
    EXPECT_TRUE(rounds.HasInRound(d, "CW", round));
}

// First match means first in log order, not earliest time: the 11:00 record goes even though an
// 80m CW record at 9:00 is held.
TEST(QsoLog, RemoveTakesTheEarliestMatchOnCallModeAndBand) {
    QsoLog log;
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 11, 0)));
    log.Add(Record("A", "40m", "CW", OleTime(2012, 9, 12, 9, 0)));
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 9, 0)));
    log.Add(Record("A", "80m", "SSB", OleTime(2012, 9, 12, 8, 0)));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].band, "40m");
    EXPECT_EQ(log[1].time, OleTime(2012, 9, 12, 9, 0));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    EXPECT_FALSE(log.RemoveFirst("A", "CW", "80m"));
    // Call matching is case-sensitive, so "a" finds no record.
    EXPECT_FALSE(log.RemoveFirst("a", "SSB", "80m"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].mode, "SSB");
}

// After the earlier record of an entry is removed, a new one appended to the same entry must queue
// behind the survivor. The second removal takes the 2:00 record and leaves 3:00.
TEST(QsoLog, AppendAfterRemovalKeepsTheOrderPerEntry) {
    QsoLog log;
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 1, 0)));
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 2, 0)));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 3, 0)));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].time, OleTime(2012, 9, 12, 3, 0));
}

TEST(QsoLog, ClearThenAppend) {
    QsoLog log;
    log.Add(Record("A"));
    log.Add(Record("B"));
    log.Clear();
    EXPECT_FALSE(log.Contains(Record("A")));
    log.Add(Record("C"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].call, "C");
    // Clear drops the entries as well as the records, so removing a cleared call fails.
    EXPECT_FALSE(log.RemoveFirst("A", "CW", "80m"));
}

// HasInRound looks at call and mode, not band. The 80m and 40m records both count for the round,
// so it stays true until both are gone.
TEST(QsoLog, RoundCountsFollowAppendAndRemove) {
    QsoLog log;
    const CivilTime now{2012, 9, 12, 10, 15, 0};
    log.Add(Record("A", "80m", "CW", OleTime(2012, 9, 12, 10, 5)));
    log.Add(Record("A", "40m", "CW", OleTime(2012, 9, 12, 10, 6)));
    EXPECT_TRUE(log.HasInRound("A", "CW", RoundOf(now)));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "80m"));
    EXPECT_TRUE(log.HasInRound("A", "CW", RoundOf(now)));
    ASSERT_TRUE(log.RemoveFirst("A", "CW", "40m"));
    EXPECT_FALSE(log.HasInRound("A", "CW", RoundOf(now)));
}

// Enter ignores a name already held, the empty name included, and Contains is case-sensitive.
TEST(BandList, EntersEachNameOnceInFirstSeenOrder) {
    BandList bands;
    for (const char* band : {"20m", "80m", "20m", "", "160m", ""}) {
        bands.Enter(band);
    }
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0], "20m");
    EXPECT_EQ(bands[1], "80m");
    EXPECT_EQ(bands[2], "");
    EXPECT_EQ(bands[3], "160m");
    EXPECT_TRUE(bands.Contains(""));
    EXPECT_FALSE(bands.Contains("160M"));
    bands.Clear();
    EXPECT_TRUE(bands.empty());
    EXPECT_FALSE(bands.Contains("20m"));
}

} // namespace
} // namespace stats
