#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/ole_date_time.h"
#include "host/player/cabrillo_reader.h"
#include "host/player/host_mode.h"
#include "tests/player/render_entry.h"
#include "tests/support/temp_dir.h"

namespace stats::player {
namespace {

TEST(CabrilloReader, QsoLinesGiveTheHostArguments) {
    struct Case {
        const char* label;
        const char* line;
        std::string expected;
    };
    const Case cases[] = {
        {"a line as the module writes it",
         "QSO:  3575 CW 2024-02-18 0900 UA3VLM        599 00001  RK0QFS        599 00009",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001|00009|UA9|80m"},
        {"phone", "QSO:  3685 PH 2024-02-18 0906 UA3VLM        59  00013  RK1AGZ        59  00034",
         "RK1AGZ|2024-02-18 09:06:00|3685000|SSB|59|59|00013|00034|UA|80m"},
        {"a PM line",
         "QSO:  1838 PM 2024-02-18 1015 UA3VLM        599 00180  RW2FH         599 00041",
         "RW2FH|2024-02-18 10:15:00|1838000|BPSK63|599|599|00180|00041|UA2|160m"},
        {"3.0's DG", "QSO: 7040 DG 2024-02-18 1015 UA3VLM 599 00180 RW9AO 599 00041",
         "RW9AO|2024-02-18 10:15:00|7040000|BPSK63|599|599|00180|00041|UA9|40m"},
        {"RTTY, for the module to refuse",
         "QSO: 3582 RY 2024-02-18 0933 UA3VLM 599 00069 UA1COS 599 00030",
         "UA1COS|2024-02-18 09:33:00|3582000|RTTY|599|599|00069|00030|UA|80m"},
        {"another mode as written", "QSO: 3650 FM 2024-02-18 0933 UA3VLM 59 00069 UA1COS 59 00030",
         "UA1COS|2024-02-18 09:33:00|3650000|FM|59|59|00069|00030|UA|80m"},
        {"a mode in lower case", "QSO: 3575 cw 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001|00009|UA9|80m"},
        {"a six-digit frequency", "QSO: 144300 PH 2024-02-18 2359 UA3VLM 59 00001 RA3ABC 59 00009",
         "RA3ABC|2024-02-18 23:59:00|144300000|SSB|59|59|00001|00009|UA|2m"},
        {"a 15-character call",
         "QSO:  7012 CW 2024-02-18 1100 UA3VLM        599 00200  RA3ABCDE/UA9QRP 599 00009",
         "RA3ABCDE/UA9QRP|2024-02-18 11:00:00|7012000|CW|599|599|00200|00009|UA|40m"},
        {"a foreign call", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 OH2AB 599 00016",
         "OH2AB|2024-02-18 09:00:00|3575000|CW|599|599|00001|00016||80m"},
        {"3.0's transmitter number",
         "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009 1",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001|00009|UA9|80m"},
        {"tabs and a line end of blanks",
         "QSO:\t3575\tCW\t2024-02-18\t0900\tUA3VLM\t599\t00001\tRK0QFS\t599\t00009   ",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001|00009|UA9|80m"},
        {"a VHF band named by its MHz", "QSO: 50 PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|50000000|SSB|59|59|001|002|UA|6m (the frequency \"50\" read "
         "as MHz)"},
        {"a short line", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599",
         "not played: the QSO line has 9 fields; it needs 10 (frequency, mode, date, time, own "
         "call, report and exchange sent, call, report and exchange received) and may have a "
         "transmitter number"},
        {"a line of twelve fields",
         "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009 1 x",
         "not played: the QSO line has 12 fields; it needs 10 (frequency, mode, date, time, own "
         "call, report and exchange sent, call, report and exchange received) and may have a "
         "transmitter number"},
        {"an empty line", "QSO:",
         "not played: the QSO line has 0 fields; it needs 10 (frequency, mode, date, time, own "
         "call, report and exchange sent, call, report and exchange received) and may have a "
         "transmitter number"},
        {"a date the other way round",
         "QSO: 3575 CW 18-02-2024 0900 UA3VLM 599 00001 RK0QFS 599 00009",
         "not played: the date \"18-02-2024\" is not a date YYYY-MM-DD"},
        {"no such day", "QSO: 3575 CW 2023-02-29 0900 UA3VLM 599 00001 RK0QFS 599 00009",
         "not played: the date \"2023-02-29\" is not a date YYYY-MM-DD"},
        {"a time with seconds", "QSO: 3575 CW 2024-02-18 090000 UA3VLM 599 00001 RK0QFS 599 00009",
         "not played: the time \"090000\" is not a time HHMM"},
        {"minute 60", "QSO: 3575 CW 2024-02-18 0960 UA3VLM 599 00001 RK0QFS 599 00009",
         "not played: the time \"0960\" is not a time HHMM"},
        {"a frequency in no band", "QSO: 4500 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009",
         "not played: the frequency \"4500\" lies in no band"},
        {"frequency 0, as the module writes a QSO without one",
         "QSO:     0 CW 2024-02-18 0900 UA3VLM        599 00001  RK0QFS        599 00009",
         "not played: the frequency \"0\" lies in no band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const InputLog log =
            ReadCabrillo(std::string("START-OF-LOG: 3.0\r\n") + c.line + "\r\nEND-OF-LOG:\r\n");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(testing::Visible(Render(log.entries[0])), testing::Visible(c.expected));
    }
}

TEST(CabrilloReader, TheLogsOwnDetails) {
    const std::string log2 = "START-OF-LOG: 2.0\r\n"
                             "CALLSIGN: UA3VLM\r\n"
                             "CLAIMED-SCORE: 1957\r\n"
                             "CONTEST: VELMORA\r\n"
                             "SOAPBOX: QSO: this is no QSO line\r\n"
                             "QSO:  3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009\r\n"
                             "X-QSO: 3575 CW 2024-02-18 0901 UA3VLM 599 00002 RX8TEZ 599 00026\r\n"
                             "QSO: 3575 CW 2024-02-18 09 UA3VLM\r\n"
                             "qso: 3563 CW 2024-02-18 0901 UA3VLM 599 00003 RN1WB 599 00023\r\n"
                             "END-OF-LOG:\r\n"
                             "QSO: 3563 CW 2024-02-18 0902 UA3VLM 599 00004 RZ9FW 599 00028\r\n";
    const InputLog log = ReadCabrillo(log2);
    EXPECT_EQ(log.kind, LogKind::kCabrillo);
    EXPECT_EQ(log.ownCall, "UA3VLM");
    EXPECT_EQ(log.claimedScore, "1957");
    ASSERT_EQ(log.entries.size(), 3u); // nothing after END-OF-LOG:
    EXPECT_EQ(log.entries[0].record.number, 1u);
    EXPECT_EQ(log.entries[0].record.place, "line 6");
    EXPECT_EQ(log.entries[0].record.call, "RK0QFS");
    EXPECT_EQ(log.entries[0].record.timeAsWritten, "2024-02-18 0900");
    EXPECT_EQ(log.entries[0].record.band, "80m");
    EXPECT_EQ(log.entries[0].record.mode, "CW");
    EXPECT_EQ(log.entries[0].record.freqHz, 3575000u);
    EXPECT_FALSE(log.entries[1].playable);
    EXPECT_EQ(log.entries[1].record.number, 2u);
    EXPECT_EQ(log.entries[1].record.place, "line 8");
    EXPECT_EQ(log.entries[1].record.timeAsWritten, "2024-02-18 09");
    EXPECT_TRUE(log.entries[2].playable);
    EXPECT_EQ(log.entries[2].record.place, "line 9");
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], "1 X-QSO line is left out of the score and not played");
}

TEST(CabrilloReader, LineEndsHeadersAndAnUnfinishedLog) {
    // Line feeds alone, a tag in lower case, no claimed score, no END-OF-LOG:.
    const InputLog log =
        ReadCabrillo("\xEF\xBB\xBF"
                     "START-OF-LOG: 3.0\ncallsign: R3ABC/P \nQSO: 7012 CW 2024-02-18 1100 R3ABC/P "
                     "599 00200 RA3XYZ 599 00009\n");
    EXPECT_EQ(log.ownCall, "R3ABC/P");
    EXPECT_EQ(log.claimedScore, "");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].playable);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], "no END-OF-LOG: line; the log is read to the end of the file");
}

TEST(CabrilloReader, KnowsACabrilloLog) {
    const std::pair<const char*, bool> cases[] = {
        {"START-OF-LOG: 3.0\r\n", true},
        {"START-OF-LOG: 2.0", true},
        {"\r\n\r\n  START-OF-LOG: 2.0\r\n", true},
        {"\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\n", true},
        {"start-of-log: 3.0\r\n", true},
        {"START-OF-LOG:", true},
        {"QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009\r\n", false},
        {"My log\r\nSTART-OF-LOG: 3.0\r\n", false},
        {"<CALL:4>R3AB<EOR>", false},
        {"START-OF-LOGS: 3.0", false},
        {"", false},
    };
    for (const auto& [text, cabrillo] : cases) {
        EXPECT_EQ(IsCabrillo(text), cabrillo) << testing::Visible(text);
    }
}

TEST(CabrilloReader, HostModes) {
    const std::pair<const char*, const char*> cases[] = {
        {"CW", "CW"},     {"cw", "CW"},     {"PH", "SSB"},  {"ph", "SSB"},
        {"PM", "BPSK63"}, {"DG", "BPSK63"}, {"RY", "RTTY"}, {"FM", "FM"},
        {"SSB", "SSB"},   {"XX", "XX"},     {"", ""},
    };
    for (const auto& [code, host] : cases) {
        EXPECT_EQ(CabrilloHostMode(code), host) << code;
    }
}

// The Cabrillo file the module wrote for the sample: every QSO line plays.
TEST(SampleCabrillo, ReadsWhole) {
    const InputLog log = ReadCabrillo(testing::ReadFileBytes(STATS_SAMPLE_CABRILLO));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(log.ownCall, "UA3VLM");
    EXPECT_EQ(log.claimedScore, "1957");
    ASSERT_EQ(log.entries.size(), 328u);
    std::set<std::string> bands;
    std::set<std::string> modes;
    for (const LogEntry& entry : log.entries) {
        EXPECT_TRUE(entry.playable) << entry.record.place << ": " << entry.record.reason;
        bands.insert(entry.qso.band);
        modes.insert(entry.qso.mode);
    }
    EXPECT_EQ(bands, (std::set<std::string>{"160m", "80m", "40m"}));
    EXPECT_EQ(modes, (std::set<std::string>{"CW", "SSB", "BPSK63"}));
}

} // namespace
} // namespace stats::player
