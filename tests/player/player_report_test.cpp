/*
 * Tests the texts the player writes after a pass. SummaryNumber reads numbers from the module's
 * tab-separated summary. CountsLine, ReplacedCharsLine, ClaimedScoreLine, ReportHead, ReportText
 * and ReportMention build CRLF-ended lines from a PlayerRun, its tally and its RecordAccount list.
 * SampleRun and Record build those inputs by hand, so no module or log is needed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/player/player_report.h"
#include "tests/support/temp_dir.h"

namespace stats::player {
namespace {

using testing::Visible;

// Each line is a label, a tab and numbers; SummaryNumber takes the first number after a line's
// label, so Total gives 5, not 38.
const char kSummary[] = "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n160m\t 2\t 17\t 1\t 0\r\n"
                        "80m\t 3\t 21\t 2\t 1\r\nTotal\t 5\t 38\t 3\t 1\r\nScore\t 38\r\n";

RecordAccount Record(std::size_t number, RecordOutcome outcome, const char* reason = "",
                     const char* freqNote = "") {
    RecordAccount r;
    r.number = number;
    r.place = "line " + std::to_string(number + 10);
    r.call = "RA3AA" + std::to_string(number);
    r.timeAsWritten = "2024-02-18 0905";
    r.outcome = outcome;
    r.reason = reason;
    r.freqNote = freqNote;
    return r;
}

PlayerRun SampleRun(LogKind kind, const char* claimed = "") {
    PlayerRun run;
    run.ownCall = "UA3AAA/P";
    // Only the last component after the backslashes, velmora.cbr, appears in the report head.
    run.logFile = "Z:\\logs\\2024\\velmora.cbr";
    run.kind = kind;
    run.claimedScore = claimed;
    run.summaryText = kSummary;
    run.score = SummaryNumber(run.summaryText, "Score");
    run.stored = SummaryNumber(run.summaryText, "Total");
    return run;
}

TEST(PlayerReport, NumbersOfTheSummary) {
    EXPECT_EQ(SummaryNumber(kSummary, "Total"), 5);
    EXPECT_EQ(SummaryNumber(kSummary, "Score"), 38);
    EXPECT_EQ(SummaryNumber(kSummary, "80m"), 3);
    // Points stands only in the column title line, which starts with a tab, so no line carries it
    // as its label.
    EXPECT_EQ(SummaryNumber(kSummary, "Points"), -1); // a column title, not a line's label
    EXPECT_EQ(SummaryNumber("", "Total"), -1);
    EXPECT_EQ(SummaryNumber("Total\t x\r\n", "Total"), -1);
    // A label must be the whole text before the tab, so Totals is passed over; 0 counts as a
    // number, while x gives -1.
    EXPECT_EQ(SummaryNumber("Totals\t 5\r\nTotal\t 7", "Total"), 7);
    EXPECT_EQ(SummaryNumber("Score\t 0\r\n", "Score"), 0);
}

TEST(PlayerReport, TheCountsLine) {
    PlayerRun run = SampleRun(LogKind::kAdif);
    for (const RecordAccount& r :
         {Record(1, RecordOutcome::kAccepted),
          Record(2, RecordOutcome::kAlreadyHeld, "the same QSO as record 1"),
          Record(3, RecordOutcome::kRefusedWithLine, "No RX number"),
          Record(4, RecordOutcome::kRefusedNoRegion, "no region"),
          Record(5, RecordOutcome::kNotPlayed, "no CALL"),
          Record(6, RecordOutcome::kAccepted, "", "FREQ \"14074000\" read as Hz")}) {
        run.tally.Add(r);
    }
    // Already held counts as accepted, giving 3 from records 1, 2 and 6. The two refusals make
    // refused 2, and stored is the summary's Total, not the tally's.
    EXPECT_EQ(CountsLine(run),
              "Records: 6, accepted: 3, refused: 2, not played: 1 (stored by the module: 5)\r\n");
    // -1 means the summary had no Total line, and the counts line says so instead of giving a
    // number.
    run.stored = -1;
    EXPECT_EQ(CountsLine(run), "Records: 6, accepted: 3, refused: 2, not played: 1 (the summary "
                               "gives no Total)\r\n");
    EXPECT_EQ(CountsLine(SampleRun(LogKind::kAdif)),
              "Records: 0, accepted: 0, refused: 0, not played: 0 (stored by the module: 5)\r\n");
}

TEST(PlayerReport, CharactersBeyondTheModulesCodePageAreCounted) {
    PlayerRun run = SampleRun(LogKind::kAdif);
    // No replaced characters give no line at all, not a zero count.
    EXPECT_EQ(ReplacedCharsLine(run), "");
    RecordAccount chinese = Record(1, RecordOutcome::kAccepted);
    chinese.replacedChars = 2;
    RecordAccount greek = Record(2, RecordOutcome::kRefusedWithLine, "No RX number");
    greek.replacedChars = 1;
    for (const RecordAccount& r : {chinese, greek, Record(3, RecordOutcome::kAccepted)}) {
        run.tally.Add(r);
    }
    // Characters and records are counted apart: 2 plus 1 characters, in 2 of the 3 records.
    EXPECT_EQ(ReplacedCharsLine(run), "Sent to the module as '?', beyond its code page "
                                      "(Windows-1251): 3 characters in 2 records\r\n");
    EXPECT_NE(ReportHead(run).find(ReplacedCharsLine(run)), std::string::npos);
}

TEST(PlayerReport, ClaimedBesideComputed) {
    EXPECT_EQ(ClaimedScoreLine(SampleRun(LogKind::kCabrillo, "38")),
              "Claimed score: claimed 38, computed 38\r\n");
    EXPECT_EQ(ClaimedScoreLine(SampleRun(LogKind::kCabrillo, "1957")),
              "Claimed score: claimed 1957, computed 38: they differ\r\n");
    // 038 is reported as differing from 38, though the two are equal as numbers.
    EXPECT_EQ(ClaimedScoreLine(SampleRun(LogKind::kCabrillo, "038")),
              "Claimed score: claimed 038, computed 38: they differ\r\n");
    EXPECT_EQ(ClaimedScoreLine(SampleRun(LogKind::kCabrillo)),
              "Claimed score: none in the log, computed 38\r\n");
    PlayerRun noScore = SampleRun(LogKind::kCabrillo, "38");
    noScore.score = -1;
    // A score of -1 shows as none, and it is reported as differing from the claim.
    EXPECT_EQ(ClaimedScoreLine(noScore),
              "Claimed score: claimed 38, computed none (no Score line): they differ\r\n");
    // Only a Cabrillo run gets this line; an ADIF run gives nothing, even with a claim.
    EXPECT_EQ(ClaimedScoreLine(SampleRun(LogKind::kAdif, "38")), "");
}

TEST(PlayerReport, TheFileBesideTheModulesFiles) {
    // The call is trimmed, '/' and '\' become '_', and an empty call falls back to a fixed name.
    EXPECT_EQ(ReportFileName("UA3VLM"), "UA3VLM-player.txt");
    EXPECT_EQ(ReportFileName("UA3AAA/P"), "UA3AAA_P-player.txt");
    EXPECT_EQ(ReportFileName("R3A\\QRP"), "R3A_QRP-player.txt");
    EXPECT_EQ(ReportFileName(" UA3AAA "), "UA3AAA-player.txt");
    EXPECT_EQ(ReportFileName(""), "ULMAK-player.txt");
}

TEST(PlayerReport, ListsWhatDidNotCountAsWritten) {
    PlayerRun run = SampleRun(LogKind::kCabrillo, "38");
    std::vector<RecordAccount> records = {
        Record(1, RecordOutcome::kAccepted),
        Record(2, RecordOutcome::kAlreadyHeld, "the same QSO as record 1"),
        Record(3, RecordOutcome::kRefusedWithLine, "No RX number"),
        Record(4, RecordOutcome::kRefusedNoRegion,
               "a home-country call that names "
               "no region"),
        Record(5, RecordOutcome::kNotPlayed, "the time \"0960\" is not a time HHMM"),
        Record(6, RecordOutcome::kAccepted, "", "the frequency \"50\" read as MHz"),
        Record(7, RecordOutcome::kRefusedWithLine, "No contest mode",
               "the frequency \"144\" read as MHz")};
    // Record 5 loses its call and its date and time, so its listed line shows "(no call)" and "(no
    // date)".
    records[4].call.clear();
    records[4].timeAsWritten.clear();
    for (const RecordAccount& r : records) {
        run.tally.Add(r);
    }
    // Records 1 and 3 are left out: one is plainly accepted, the other refused with a line and no
    // note. Record 7 is listed for its frequency note, which together with record 6's makes the
    // count of 2.
    EXPECT_EQ(Visible(ReportText(run, records)),
              Visible("Stats player: own call UA3AAA/P, log velmora.cbr (Cabrillo)\r\n"
                      "Records: 7, accepted: 3, refused: 3, not played: 1 (stored by the module: "
                      "5)\r\n"
                      "Claimed score: claimed 38, computed 38\r\n"
                      "Refused with a line of their own: 2 QSOs, in UA3AAA_P-ubn.txt\r\n"
                      "\r\n"
                      "Not played: 1, refused without a line: 1, already held: 1, frequency not "
                      "read as written: 2\r\n"
                      "record 2 (line 12)  RA3AA2  2024-02-18 0905  already held: the same QSO as "
                      "record 1\r\n"
                      "record 4 (line 14)  RA3AA4  2024-02-18 0905  refused without a line: a "
                      "home-country call that names no region\r\n"
                      "record 5 (line 15)  (no call)  (no date)  not played: the time \"0960\" is "
                      "not a time HHMM\r\n"
                      "record 6 (line 16)  RA3AA6  2024-02-18 0905  accepted; the frequency "
                      "\"50\" read as MHz\r\n"
                      "record 7 (line 17)  RA3AA7  2024-02-18 0905  refused with a line: No "
                      "contest mode; the frequency \"144\" read as MHz\r\n"));
    // The mention counts the 5 listed records, not all 7.
    EXPECT_EQ(ReportMention(run), "Player's report: UA3AAA_P-player.txt (5 records)\r\n");

    const PlayerRun clean = SampleRun(LogKind::kAdif);
    // With no records the name line, the counts and an all-zero listing heading still appear, and
    // no claimed-score or rejection-file line is written.
    EXPECT_EQ(Visible(ReportText(clean, {})),
              Visible("Stats player: own call UA3AAA/P, log velmora.cbr (ADIF)\r\n"
                      "Records: 0, accepted: 0, refused: 0, not played: 0 (stored by the module: "
                      "5)\r\n"
                      "\r\n"
                      "Not played: 0, refused without a line: 0, already held: 0, frequency not "
                      "read as written: 0\r\n"));
    EXPECT_EQ(ReportMention(clean), "Player's report: UA3AAA_P-player.txt (nothing to list)\r\n");
}

} // namespace
} // namespace stats::player
