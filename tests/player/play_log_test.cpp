// Logs played through the module's exports natively, as the player plays
// them through the DLL: what each record came to, the counts and the report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_names.h"
#include "host/library/host_calls.h"
#include "host/logs/log_input.h"
#include "host/player/file_growth.h"
#include "host/player/play_log.h"
#include "host/player/player_report.h"
#include "host/player/report_file.h"
#include "plugin/stats_exports.h"
#include "tests/support/native_module.h"
#include "tests/support/temp_dir.h"

namespace stats::player {
namespace {

// The module is reloaded before and after each test, and between the two passes of a test that
// plays twice, so no pass finds QSOs that a previous pass stored.
class PlayLogTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ReloadModule(); }
    void TearDown() override { testing::ReloadModule(); }

    // One pass, as the player makes it.
    PlayerRun Play(const std::string& logFile, std::string ownCall = "") {
        const InputLog log = logs::ReadLog(testing::ReadFileBytes(logFile));
        PlayerRun run;
        // An own call given by the test wins over the one the log names.
        run.ownCall = ownCall.empty() ? log.ownCall : ownCall;
        run.logFile = logFile;
        run.kind = log.kind;
        run.claimedScore = log.claimedScore;
        // The module is reset with the own call before any QSO is sent, and rejected watches the
        // file UbnFileName names for that call, so each refusal can take just the lines added
        // since the last take.
        host::CallReset(&ResetStats0, 0, run.ownCall, host::kQuietHost);
        FileGrowth rejected;
        rejected.Watch(UbnFileName(run.ownCall));
        // An answer of 1 is an acceptance and takes nothing; any other answer hands PlayEntries
        // what the rejection file grew by, which may be empty.
        records = PlayEntries(log, [&](const PlayedQso& qso, std::string& newLines) {
            const int answer =
                host::CallQsoExport(&AddData0, HostQsoOf(run.ownCall, qso), host::kQuietHost);
            newLines = answer == 1 ? std::string() : rejected.Take();
            return answer;
        });
        for (const RecordAccount& record : records) {
            run.tally.Add(record);
        }
        // GetResult0 fills run.result and returns the summary text. Its Score and Total lines give
        // the computed score and how many QSOs the module stored, and SummaryNumber gives -1 for a
        // missing line.
        run.summaryText = GetResult0(&run.result);
        run.score = SummaryNumber(run.summaryText, "Score");
        run.stored = SummaryNumber(run.summaryText, "Total");
        return run;
    }

    testing::ScopedTempDir dir;
    std::vector<RecordAccount> records; // of the last pass
};

const char* OutcomeName(RecordOutcome outcome) {
    switch (outcome) {
    case RecordOutcome::kNotPlayed:
        return "not played";
    case RecordOutcome::kAccepted:
        return "accepted";
    case RecordOutcome::kRefusedWithLine:
        return "refused with a line";
    case RecordOutcome::kRefusedNoRegion:
        return "refused without a line";
    // kAlreadyHeld falls through to the return after the switch, which also gives every path out
    // of the function a value.
    case RecordOutcome::kAlreadyHeld:
        break;
    }
    return "already held";
}

TEST_F(PlayLogTest, EveryKindOfRecord) {
    const PlayerRun run = Play(STATS_PLAYER_TESTS "/every-kind.adi", "UA3AAA/P");
    std::vector<std::string> got;
    for (const RecordAccount& r : records) {
        // One line per record joins number, call, outcome, reason, region, band and frequency in
        // Hz, so a single comparison covers every field of every record.
        got.push_back(std::to_string(r.number) + " " + r.call + ": " + OutcomeName(r.outcome) +
                      (r.reason.empty() ? "" : " (" + r.reason + ")") +
                      (r.region.empty() ? "" : " region " + r.region) + " " +
                      (r.band.empty() ? "(no band)" : r.band) + " " + std::to_string(r.freqHz));
    }
    const std::vector<std::string> want = {
        "1 RA3AAA: accepted region MA 80m 3526500",
        "2 OH2AB: accepted 80m 3526500",
        "3 RW3GU: accepted region LP 80m 3705000",
        "4 UA1COS: refused with a line (No contest mode) region LO 80m 3582000",
        "5 RK1AGZ: refused with a line (No RX number) region SP 80m 3526500",
        "6 R125IL: refused without a line (a home-country call that names no region) 80m "
        "3526500",
        "7 RA3AAA: already held (the same QSO as record 1) region MA 80m 3526500",
        "8 : not played (no CALL) 80m 3526500",
        "9 RZ9FW: not played (no QSO_DATE) region PM 80m 3526500",
        "10 RN1WB: accepted region PS 20m 14074000",
        "11 RZ4FLS: accepted region PE 40m 7012500",
        "12 UI3LF: accepted region SM 80m 0",
        "13 RX3IU: not played (neither BAND nor FREQ) region TV (no band) 0",
    };
    EXPECT_EQ(got, want);
    // Already held counts among the accepted but adds nothing to the module, so 7 accepted stand
    // beside 6 stored. Record 12 is accepted at 0 Hz because its FREQ fits 80m in no unit.
    EXPECT_EQ(CountsLine(run),
              "Records: 13, accepted: 7, refused: 3, not played: 3 (stored by the module: 6)\r\n");
    // An ADIF log has no claimed score, so this line is empty.
    EXPECT_EQ(ClaimedScoreLine(run), "");
    // The report file, written as the records come, holds what the whole
    // report would.
    ReportFile streamed("streamed.txt");
    for (const RecordAccount& r : records) {
        streamed.Add(r);
    }
    // The head, built from run, is written at Finish after all records. The file must then equal
    // ReportText byte for byte and leave no .part file behind.
    ASSERT_TRUE(streamed.Finish(ReportHead(run)));
    EXPECT_EQ(testing::ReadFileBytes("streamed.txt"), ReportText(run, records));
    EXPECT_FALSE(testing::FileExists("streamed.txt.part"));
    // Records refused with a line are only counted, since they have lines in the rejection file,
    // and an accepted record is listed only with a frequency note. Offsets are byte positions in
    // the ADIF file, and record 9, lacking QSO_DATE, shows its time alone.
    EXPECT_EQ(
        testing::Visible(ReportText(run, records)),
        testing::Visible(
            "Stats player: own call UA3AAA/P, log every-kind.adi (ADIF)\r\n"
            "Records: 13, accepted: 7, refused: 3, not played: 3 (stored by the module: 6)\r\n"
            "Refused with a line of their own: 2 QSOs, in UA3AAA_P-ubn.txt\r\n"
            "\r\n"
            "Not played: 3, refused without a line: 1, already held: 1, frequency not read "
            "as written: 3\r\n"
            "record 6 (offset 975)  R125IL  20240218 0942  refused without a line: a "
            "home-country call that names no region\r\n"
            "record 7 (offset 1155)  RA3AAA  20240218 0905  already held: the same QSO as "
            "record 1\r\n"
            "record 8 (offset 1335)  (no call)  20240218 0944  not played: no CALL\r\n"
            "record 9 (offset 1509)  RZ9FW  0945  not played: no QSO_DATE\r\n"
            "record 10 (offset 1667)  RN1WB  20240218 1000  accepted; FREQ \"14074000\" "
            "read as Hz\r\n"
            "record 11 (offset 1848)  RZ4FLS  20240218 1001  accepted; FREQ \"7012.5\" "
            "read as kHz\r\n"
            "record 12 (offset 2016)  UI3LF  20240218 1002  accepted; FREQ \"7.0123\" is "
            "not in 80m as MHz, kHz or Hz: played with the frequency 0\r\n"
            "record 13 (offset 2195)  RX3IU  20240218 1003  not played: neither BAND nor "
            "FREQ\r\n"));
}

// The module's own Cabrillo file of the sample, played back, scores what it
// claims; the ADIF sample it came from accounts for every refusal.
TEST_F(PlayLogTest, TheSampleAndItsCabrilloFile) {
    const PlayerRun adif = Play(STATS_SAMPLE_LOG);
    EXPECT_EQ(CountsLine(adif),
              "Records: 337, accepted: 328, refused: 9, not played: 0 (stored by the module: "
              "328)\r\n");
    const OutcomeCounts& counts = adif.tally.Counts();
    EXPECT_EQ(counts.refusedWithLine, 6);
    EXPECT_EQ(counts.refusedNoRegion, 3);
    EXPECT_EQ(adif.score, 1957);

    // Without this reload every Cabrillo QSO would already be held from the ADIF pass.
    testing::ReloadModule();
    const PlayerRun cabrillo = Play(STATS_SAMPLE_CABRILLO);
    EXPECT_EQ(cabrillo.kind, LogKind::kCabrillo);
    EXPECT_EQ(cabrillo.ownCall, "UA3VLM");
    EXPECT_EQ(CountsLine(cabrillo),
              "Records: 328, accepted: 328, refused: 0, not played: 0 (stored by the module: "
              "328)\r\n");
    EXPECT_EQ(ClaimedScoreLine(cabrillo), "Claimed score: claimed 1957, computed 1957\r\n");
    // The Cabrillo file holds just the 328 QSOs accepted from the ADIF sample, so it scores the
    // same and the module gives the same summary for both.
    EXPECT_EQ(cabrillo.summaryText, adif.summaryText);
}

} // namespace
} // namespace stats::player
