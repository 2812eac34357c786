/*
 * Checks the score summary and the band ordering. A ScoreTally is built over a QsoLog before any
 * record goes in, then follows each Add and RemoveFirst. WriteSummary turns the tally, band list
 * and record count into tab-separated text: header, one line per band in band order, Total and
 * Score. ScoredLog compares the incremental tally with a fresh one after every change, and
 * OrderBands is checked against an exchange sort on BandSortKey. The expected rows fit 1 point per
 * counted QSO (2 on 160m), 3 per region and 5 per call-and-mode pair on a band.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/library/host_calls.h"
#include "scoring/band_order.h"
#include "scoring/summary.h"
#include "tests/support/table_keys.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using testing::Visible;

// minute varies the time, so records of one entry differ and Add does not refuse them as
// duplicates.
QsoRecord Stored(const std::string& call, const std::string& band, const std::string& mode,
                 const std::string& region, int minute = 0) {
    QsoRecord r;
    r.call = r.pairCall = call;
    r.band = band;
    r.mode = mode;
    r.region = region;
    r.exchSent = r.exchRcvd = "00001";
    r.time = OleTime(2012, 9, 12, 10, minute);
    return r;
}

// The summary of the records a log holds, from a tally that follows a copy
// of the log from the start.
Summary ScoreLog(const QsoLog& log, BandList& bands) {
    // The copy starts empty, so the tally made on it first sees every Add.
    QsoLog copy;
    const ScoreTally tally(copy);
    for (const QsoRecord& r : log) {
        copy.Add(r);
    }
    // WriteSummary orders the band list in place, so the caller's list comes back reordered.
    return WriteSummary(tally, bands, copy.size());
}

// The columns are QSOs, points, and the CW and SSB counts for each band.
const char* const kHeader = "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n";

TEST(Summary, WorkedExample) {
    QsoLog log;
    BandList bands;
    bands.Enter("80m");
    bands.Enter("160m");
    log.Add(Stored("X", "80m", "CW", "R1"));
    log.Add(Stored("Y", "80m", "CW", "R1"));
    log.Add(Stored("X", "80m", "SSB", "R1"));
    log.Add(Stored("X", "160m", "CW", "R1"));
    log.Add(Stored("Z", "160m", "BPSK63", ""));
    const Summary s = ScoreLog(log, bands);
    // The 80m row: 3 QSOs at 1 point, region R1 at 3, and pairs X/CW, Y/CW and X/SSB at 5 each: 3
    // + 3 + 15 = 21. On 160m, 2 QSOs at 2 points, R1 at 3 and pairs X/CW and Z/BPSK63 give 4 + 3 +
    // 10 = 17.
    EXPECT_EQ(Visible(s.text), Visible(std::string(kHeader) + "160m\t 2\t 17\t 1\t 0\r\n"
                                                              "80m\t 3\t 21\t 2\t 1\r\n"
                                                              "Total\t 5\t 38\t 3\t 1\r\n"
                                                              "Score\t 38\r\n"));
    EXPECT_EQ(s.score, 38);
    EXPECT_EQ(bands[0], "160m");
    // Scoring again with the list already ordered gives the same text.
    EXPECT_EQ(ScoreLog(log, bands).text, s.text);
}

TEST(Summary, EmptyLog) {
    QsoLog log;
    BandList bands;
    const Summary s = ScoreLog(log, bands);
    // With no bands entered there is no band line, only Total and Score.
    EXPECT_EQ(s.text, std::string(kHeader) + "Total\t 0\t 0\t 0\t 0\r\nScore\t 0\r\n");
    EXPECT_EQ(s.score, 0);
}

// Bands come from the list, not the log, so "gone" gets a line of zeros; BPSK62 counts in neither
// mode column, but its pair still scores.
TEST(Summary, CountingRules) {
    QsoLog log;
    BandList bands;
    for (const char* band : {"40m", "20m", "160M", "gone"}) {
        bands.Enter(band);
    }
    log.Add(Stored("A", "40m", "CW", "MA", 1));
    log.Add(Stored("A", "40m", "CW", "MA", 2)); // same pair, same region: 1 point more
    log.Add(Stored("A", "40m", "SSB", "", 3));  // a new pair, no region
    log.Add(Stored("B", "40m", "BPSK62", "SP", 4));
    log.Add(Stored("A", "20m", "CW", "MA", 5)); // counted again on another band
    log.Add(Stored("", "20m", "CW", "KA", 6));  // no call: only the total counts it
    log.Add(Stored("C", "160M", "SSB", "", 7)); // not "160m": 1 point
    const Summary s = ScoreLog(log, bands);
    // 40m: 4 QSOs, regions MA SP, pairs A/CW A/SSB B/BPSK62: 6 + 4 + 15 = 25.
    // 20m: 1 QSO, MA, A/CW: 3 + 1 + 5 = 9. 160M: 1 + 5 = 6. "gone" sorts first: 'g'
    // is above every digit.
    EXPECT_EQ(Visible(s.text), Visible(std::string(kHeader) + "gone\t 0\t 0\t 0\t 0\r\n"
                                                              "160M\t 1\t 6\t 0\t 1\r\n"
                                                              "40m\t 4\t 25\t 2\t 1\r\n"
                                                              "20m\t 1\t 9\t 1\t 0\r\n"
                                                              "Total\t 7\t 40\t 3\t 2\r\n"
                                                              "Score\t 40\r\n"));
}

// A log with a tally that follows it from the start, as the module keeps it.
class ScoredLog {
  public:
    // Enters the band before adding, as the module does, so every record's band has a line.
    void Add(const QsoRecord& r) {
        bands_.Enter(r.band);
        log_.Add(r);
    }
    // Removes the first record that matches call, mode and band, which need not be r itself.
    void Remove(const QsoRecord& r) { log_.RemoveFirst(r.call, r.mode, r.band); }
    void Clear() {
        log_.Clear();
        bands_.Clear();
    }
    // The summary from the tally, checked against one of a tally made afresh.
    std::string Text() {
        // tally_ reflects every change made since the log was empty.
        const std::string text = WriteSummary(tally_, bands_, log_.size()).text;
        // A copy, because ScoreLog reorders the list it gets.
        BandList bands = bands_;
        EXPECT_EQ(Visible(text), Visible(ScoreLog(log_, bands).text)) << "a fresh tally differs";
        return text;
    }

  private:
    QsoLog log_;
    // Declared after log_, so log_ exists when the tally is built on it, and the tally sees every
    // record from the first.
    ScoreTally tally_{log_};
    BandList bands_;
};

TEST(Summary, TalliesFollowRemovalsAndAddsAgain) {
    ScoredLog s;
    const QsoRecord x1 = Stored("X", "80m", "CW", "R1", 1);
    const QsoRecord y = Stored("Y", "80m", "CW", "R1", 2);
    const QsoRecord xSsb = Stored("X", "80m", "SSB", "R2", 3);
    const QsoRecord x2 = Stored("X", "80m", "CW", "R1", 4);
    const QsoRecord noCall = Stored("", "80m", "CW", "KA", 5);
    const QsoRecord z = Stored("Z", "40m", "SSB", "R2", 6);
    // 80m: 4 counted QSOs (noCall counts only in Total), regions R1 and R2 at 3 each, and pairs
    // X/CW, Y/CW and X/SSB: 4 + 6 + 15 = 25.
    for (const QsoRecord& r : {x1, y, xSsb, x2, noCall, z}) {
        s.Add(r);
    }
    EXPECT_EQ(Visible(s.Text()), Visible(std::string(kHeader) + "80m\t 4\t 25\t 3\t 1\r\n"
                                                                "40m\t 1\t 9\t 0\t 1\r\n"
                                                                "Total\t 6\t 34\t 3\t 2\r\n"
                                                                "Score\t 34\r\n"));
    struct Step {
        const char* label;
        bool add;
        QsoRecord record;
        const char* lines; // band lines and totals
    };
    // Each step makes one change and gives the expected band and Total lines. Removing x1 costs
    // only 1 point because x2 still holds the X/CW pair; removing xSsb costs 9 for its QSO, region
    // R2 on 80m and the X/SSB pair.
    const Step steps[] = {
        {"only record of a pair", false, y,
         "80m\t 3\t 19\t 2\t 1\r\n40m\t 1\t 9\t 0\t 1\r\nTotal\t 5\t 28\t 2\t 2\r\n"},
        {"only record of a region and a pair on the band", false, xSsb,
         "80m\t 2\t 10\t 2\t 0\r\n40m\t 1\t 9\t 0\t 1\r\nTotal\t 4\t 19\t 2\t 1\r\n"},
        {"first of a pair held twice", false, x1,
         "80m\t 1\t 9\t 1\t 0\r\n40m\t 1\t 9\t 0\t 1\r\nTotal\t 3\t 18\t 1\t 1\r\n"},
        {"record without a call", false, noCall,
         "80m\t 1\t 9\t 1\t 0\r\n40m\t 1\t 9\t 0\t 1\r\nTotal\t 2\t 18\t 1\t 1\r\n"},
        {"last record of a band", false, x2,
         "80m\t 0\t 0\t 0\t 0\r\n40m\t 1\t 9\t 0\t 1\r\nTotal\t 1\t 9\t 0\t 1\r\n"},
        {"last record of the log", false, z,
         "80m\t 0\t 0\t 0\t 0\r\n40m\t 0\t 0\t 0\t 0\r\nTotal\t 0\t 0\t 0\t 0\r\n"},
        {"a removed record again", true, y,
         "80m\t 1\t 9\t 1\t 0\r\n40m\t 0\t 0\t 0\t 0\r\nTotal\t 1\t 9\t 1\t 0\r\n"},
        {"the record without a call again", true, noCall,
         "80m\t 1\t 9\t 1\t 0\r\n40m\t 0\t 0\t 0\t 0\r\nTotal\t 2\t 9\t 1\t 0\r\n"},
        {"a held pair and region once more", true, Stored("Y", "80m", "CW", "R1", 7),
         "80m\t 2\t 10\t 2\t 0\r\n40m\t 0\t 0\t 0\t 0\r\nTotal\t 3\t 10\t 2\t 0\r\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.add) {
            s.Add(step.record);
        } else {
            s.Remove(step.record);
        }
        const std::string text = s.Text();
        // Compares only the text between the header and the Score line.
        EXPECT_EQ(Visible(text.substr(std::string(kHeader).size(),
                                      text.rfind("Score") - std::string(kHeader).size())),
                  Visible(step.lines));
    }
    s.Clear();
    // Clear empties the band list too, so no band line is left.
    EXPECT_EQ(s.Text(), std::string(kHeader) + "Total\t 0\t 0\t 0\t 0\r\nScore\t 0\r\n");
    // On 160m a QSO is worth 2, so 2 + 3 for R1 + 5 for the pair gives 10.
    s.Add(Stored("X", "160m", "CW", "R1"));
    EXPECT_EQ(s.Text(), std::string(kHeader) + "160m\t 1\t 10\t 1\t 0\r\n"
                                               "Total\t 1\t 10\t 1\t 0\r\nScore\t 10\r\n");
}

// Pairs follow the log's entries of call, mode and band; entries whose keys
// share a table entry still count apart.
TEST(Summary, PairsSharingATableKeyCountApart) {
    // a and b share the EntryTableKey slot for CW on 80m, yet they must still count as two pairs:
    // 3 QSOs + 2 pairs gives 13.
    const auto [a, b] = testing::CallsSharingAKey(
        [](const std::string& call) { return EntryTableKey(call, "CW", "80m"); });
    ScoredLog s;
    s.Add(Stored(a, "80m", "CW", "", 1));
    s.Add(Stored(b, "80m", "CW", "", 2));
    s.Add(Stored(a, "80m", "CW", "", 3));
    const std::string header = kHeader;
    EXPECT_EQ(s.Text(),
              header + "80m\t 3\t 13\t 3\t 0\r\nTotal\t 3\t 13\t 3\t 0\r\nScore\t 13\r\n");
    // The first a goes, but the a pair is still held, so only 1 point is lost.
    s.Remove(Stored(a, "80m", "CW", ""));
    EXPECT_EQ(s.Text(),
              header + "80m\t 2\t 12\t 2\t 0\r\nTotal\t 2\t 12\t 2\t 0\r\nScore\t 12\r\n");
    s.Remove(Stored(b, "80m", "CW", ""));
    EXPECT_EQ(s.Text(), header + "80m\t 1\t 6\t 1\t 0\r\nTotal\t 1\t 6\t 1\t 0\r\nScore\t 6\r\n");
}

// The ordering as an exchange sort states it, to compare with.
std::vector<std::string> ExchangeSorted(std::vector<std::string> names) {
    // For each position, swaps in any later name with a larger BandSortKey, so names come out in
    // falling key order, with ties left where this swapping puts them.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (BandSortKey(names[i]) < BandSortKey(names[j])) {
                std::swap(names[i], names[j]);
            }
        }
    }
    return names;
}

// The expected lists show falling band numbers: 160m first and 2m last.
TEST(BandOrder, FallingNumbersAndLongNames) {
    std::vector<std::string> names = {"20m", "80m", "160m", "15m"};
    OrderBands(names);
    EXPECT_EQ(names, (std::vector<std::string>{"160m", "80m", "20m", "15m"}));
    names = {"2m", "6m", "10m", "12m", "17m", "30m", "40m", "160m", "80m", "20m", "15m"};
    OrderBands(names);
    EXPECT_EQ(names, (std::vector<std::string>{"160m", "80m", "40m", "30m", "20m", "17m", "15m",
                                               "12m", "10m", "6m", "2m"}));
    const std::string longName = "a band name of 20+ b";
    names = {"80m", longName, "160m"};
    OrderBands(names);
    EXPECT_EQ(names, ExchangeSorted({"80m", longName, "160m"}));
    EXPECT_EQ(names[0], longName); // 'a' sorts above the padding '0'
}

// Names with equal keys must come out in the order the exchange sort leaves them, not merely in
// some valid key order.
TEST(BandOrder, TiesComeOutAsTheExchangeSortLeavesThem) {
    const std::vector<std::vector<std::string>> cases = {
        {"160m", "0160m", "80m", "00160m"},
        {"", "0", "00", "5", "05"},
        {"0160m", "20m", "160m", "080m", "80m", "0"},
    };
    for (const auto& names : cases) {
        std::vector<std::string> got = names;
        OrderBands(got);
        EXPECT_EQ(got, ExchangeSorted(names));
    }
    // A fixed seed, so every run draws the same 500 subsets and orders.
    std::mt19937 random(7);
    const std::vector<std::string> pool = {"",
                                           "0",
                                           "00",
                                           "1",
                                           "01",
                                           "160m",
                                           "0160m",
                                           "80m",
                                           "080m",
                                           "40m",
                                           "zzzzzzzzzzzzzzzzzzzzzz",
                                           "0000000000000000000000"};
    for (int round = 0; round < 500; ++round) {
        std::vector<std::string> names;
        for (const std::string& name : pool) {
            // Each pool name goes in with a chance of one half; the shuffle then sets the starting
            // order that the tie rule depends on.
            if (random() % 2) {
                names.push_back(name);
            }
        }
        std::shuffle(names.begin(), names.end(), random);
        std::vector<std::string> got = names;
        OrderBands(got);
        ASSERT_EQ(got, ExchangeSorted(names));
    }
}

} // namespace
} // namespace stats
