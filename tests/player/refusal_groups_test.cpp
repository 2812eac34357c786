/*
 * Drives a RefusalTally with built record accounts and checks the grouped counts and the text that
 * RefusalLines makes of them, then the Thousands formatter and LogSpan's day count and note.
 * Record makes one account and AddTimes repeats it. Groups is read only after every Add, and
 * RefusalLines works from that result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/player/log_span.h"
#include "host/player/refusal_groups.h"

namespace stats::player {
namespace {

// Mode defaults to "CW", so refusals whose reason has nothing to do with the mode still carry one.
RecordAccount Record(RecordOutcome outcome, const char* reason, const char* mode = "CW") {
    RecordAccount record;
    record.outcome = outcome;
    record.reason = reason;
    record.mode = mode;
    return record;
}

// Adds the same account times times; zero or a negative count adds nothing.
void AddTimes(RefusalTally& tally, int times, const RecordAccount& record) {
    for (int i = 0; i < times; ++i) {
        tally.Add(record);
    }
}

// A download of thousands of records: one line says why they did not count,
// reasons and modes largest first, counts with thousands separated.
TEST(RefusalGroups, ByReasonThenByModeLargestFirst) {
    RefusalTally tally;
    AddTimes(tally, 68, Record(RecordOutcome::kRefusedWithLine, "No contest mode", "C4FM"));
    AddTimes(tally, 1088, Record(RecordOutcome::kRefusedWithLine, "No contest mode", "FM"));
    AddTimes(tally, 3324, Record(RecordOutcome::kRefusedWithLine, "No RX number"));
    AddTimes(tally, 2, Record(RecordOutcome::kRefusedNoRegion, "a home-country call"));
    AddTimes(tally, 5, Record(RecordOutcome::kAccepted, ""));
    AddTimes(tally, 1, Record(RecordOutcome::kAlreadyHeld, "the same QSO as record 1"));
    // Not played for the same fault with different values fall together.
    tally.Add(Record(RecordOutcome::kNotPlayed, "TIME_ON \"0960\" is not a time HHMM or HHMMSS"));
    tally.Add(Record(RecordOutcome::kNotPlayed, "TIME_ON \"2500\" is not a time HHMM or HHMMSS"));
    tally.Add(Record(RecordOutcome::kNotPlayed, "no CALL"));

    const RefusalGroups groups = tally.Groups();
    // 4,482 is 68 + 1,088 + 3,324 + 2, the two refusal outcomes together; the five accepted
    // records enter no group.
    EXPECT_EQ(groups.refused, 4482);
    EXPECT_EQ(groups.notPlayed, 3);
    EXPECT_EQ(groups.alreadyHeld, 1);
    // The mode group's 1,156 is FM 1,088 plus C4FM 68. FM is named first as the larger, and the
    // whole group comes after the larger 3,324 exchange group.
    EXPECT_EQ(RefusalLines(groups),
              "4,482 refused: 3,324 no exchange received; 1,156 not a contest mode: FM 1,088, "
              "C4FM 68; 2 home-country call naming no region\r\n"
              "3 not played: 2 TIME_ON \"...\" is not a time HHMM or HHMMSS; 1 no CALL\r\n"
              "1 already held: the module held an equal QSO\r\n");
}

TEST(RefusalGroups, NothingToSayWhenEveryRecordCounted) {
    RefusalTally tally;
    tally.Add(Record(RecordOutcome::kAccepted, ""));
    EXPECT_EQ(RefusalLines(tally.Groups()), "");
}

// Past the modes worth naming one by one, the rest are counted together.
TEST(RefusalGroups, ManyModesEndInOthers) {
    RefusalTally tally;
    const char* modes[] = {"FT8", "FT4", "RTTY", "FM", "AM", "JT65", "SSTV", "MFSK"};
    int times = 20;
    for (const char* mode : modes) {
        // times-- gives FT8 20 down to MFSK 13, which is 132 in all; six modes are named, and SSTV
        // 14 plus MFSK 13 make others 27.
        AddTimes(tally, times--, Record(RecordOutcome::kRefusedWithLine, "No contest mode", mode));
    }
    EXPECT_EQ(RefusalLines(tally.Groups()),
              "132 refused: 132 not a contest mode: FT8 20, FT4 19, RTTY 18, FM 17, AM 16, "
              "JT65 15, others 27\r\n");
}

TEST(RefusalGroups, Thousands) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4485, "-4,485"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(Thousands(count), text) << count;
    }
}

TEST(LogSpan, SaysSoOnlyPastTheContestsDays) {
    LogSpan weekend;
    weekend.Add(OleTime(2024, 2, 18, 23, 59));
    weekend.Add(OleTime(2024, 2, 17, 0, 0));
    // The invalid date-time adds nothing, and the order of adding does not matter: 17 February
    // 00:00 to 18 February 23:59 is two calendar days, too few for a note.
    weekend.Add(COleDateTime(0.0, COleDateTime::invalid));
    EXPECT_EQ(weekend.Days(), 2);
    EXPECT_EQ(weekend.Note(), "");

    LogSpan year;
    year.Add(OleTime(2024, 2, 18, 9, 5));
    year.Add(OleTime(2023, 12, 31, 23, 0));
    year.Add(OleTime(2024, 3, 1, 0, 0));
    // Days are counted inclusively: 31 December, 31 days of January, 29 of February in 2024 and 1
    // March make 62.
    EXPECT_EQ(year.Days(), 62);
    EXPECT_EQ(year.Note(),
              "The log spans 62 days, from 2023-12-31 to 2024-03-01; the contest is one weekend.");

    EXPECT_EQ(LogSpan().Days(), 0);
}

} // namespace
} // namespace stats::player
