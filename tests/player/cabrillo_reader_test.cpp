/*
 * Checks the Cabrillo reader at two levels. ReadLog gives the player an InputLog of entries with
 * host-ready QSO fields. ReadCabrilloLog gives a log checker every tag, every QSO and X-QSO line
 * with its fields, and the lines it could not read, all with line numbers. QSO lines are split on
 * blanks of any kind, and modes and bands are mapped for the host. When one report or exchange
 * field is missing, the fields are placed by their shape and a note says which one is empty.
 * Unplayable lines stay as entries with a reason. IsCabrillo, CabrilloHostMode and a sample file
 * are checked last.
 */
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/ole_date_time.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/host_mode.h"
#include "host/logs/log_input.h"
#include "tests/player/render_entry.h"
#include "tests/support/temp_dir.h"

namespace stats::logs {
namespace {

// Expected values use Render's layout: call, time, frequency in Hz, host mode, reports, exchanges,
// a prefix that is empty for a foreign call, and the band, or "not played: " and the reason. A
// frequency in kHz is multiplied by 1000 (3575 becomes 3575000). A band name gives its band, but
// not the name times a unit: 432 becomes 420000000 and 10G becomes 0, while the band is still 3cm.
// A decimal such as 144.3 is read as MHz, and a note follows the band.
TEST(CabrilloReader, QsoLinesGiveTheHostArguments) {
    struct Case {
        const char* label;
        const char* line;
        std::string expected;
    };
    // Ten fields, or eleven with a transmitter number, play. Nine play only when a report or
    // exchange place can be left empty. 0, 8 and 12 fields do not play. The date is checked as a
    // real day, so 2023-02-29 fails. The time must be exactly HHMM with minutes below 60. A
    // frequency outside every band, 0 included, does not play.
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
        // Cabrillo 3.0 names the bands above 30 MHz; they are bands, not faults.
        {"band 50", "QSO: 50 PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|50000000|SSB|59|59|001|002|UA|6m"},
        {"band 432", "QSO: 432 PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|420000000|SSB|59|59|001|002|UA|70cm"},
        {"band 1.2g", "QSO: 1.2g PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|1240000000|SSB|59|59|001|002|UA|23cm"},
        {"band 10G, beyond the band plan",
         "QSO: 10G PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|0|SSB|59|59|001|002|UA|3cm"},
        {"a VHF frequency in MHz", "QSO: 144.3 PH 2024-02-18 0900 UA3VLM 59 001 RA3ABC 59 002",
         "RA3ABC|2024-02-18 09:00:00|144300000|SSB|59|59|001|002|UA|2m (the frequency \"144.3\" "
         "read as MHz)"},
        {"the exchange received left empty, read by the shape of the fields",
         "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001||UA9|80m"},
        {"the report sent left empty, read by the shape of the fields",
         "QSO: 3575 CW 2024-02-18 0900 UA3VLM 00001 RK0QFS 599 00009",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW||599|00001|00009|UA9|80m"},
        // A Windows-1251 log: byte 0xA0 is the no-break space.
        {"no-break spaces of Windows-1251",
         "QSO:\xA0"
         "3575 CW 2024-02-18 0900 UA3VLM 599 00001\xA0RK0QFS 599 00009 \xA0 \xA0\xA0",
         "RK0QFS|2024-02-18 09:00:00|3575000|CW|599|599|00001|00009|UA9|80m"},
        {"two fields missing", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS",
         "not played: the QSO line has 8 fields; it needs 10 (frequency, mode, date, time, own "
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
        // Each line is wrapped in START-OF-LOG and END-OF-LOG, so it reads as a whole log. Every
        // case, played or not, must give exactly one entry.
        const InputLog log =
            ReadLog(std::string("START-OF-LOG: 3.0\r\n") + c.line + "\r\nEND-OF-LOG:\r\n");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(testing::Visible(Render(log.entries[0])), testing::Visible(c.expected));
    }
}

// A log as the player gets it: every QSO and X-QSO line an entry with its
// file line, in order, whatever stands around the log.
std::string Entries(const InputLog& log) {
    // The format is "number@line call", plus the reason in parentheses for an entry that does not
    // play. Numbers count QSO and X-QSO lines from 1. An entry with no call leaves two blanks
    // before the parenthesis.
    std::string text;
    for (const LogEntry& entry : log.entries) {
        text += (text.empty() ? "" : " | ") + std::to_string(entry.record.number) + "@" +
                std::to_string(entry.record.line) + " " + entry.record.call +
                (entry.playable ? "" : " (" + entry.record.reason + ")");
    }
    return text;
}

// The notes are compared as a whole list, in order.
TEST(CabrilloReader, WholeLogs) {
    struct Case {
        const char* label;
        std::string log;
        std::string own;
        std::string claimed;
        std::string entries;
        std::vector<std::string> notes;
    };
    const std::string qso1 = "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009\r\n";
    const std::string qso2 = "QSO: 3563 CW 2024-02-18 0901 UA3VLM 599 00003 RN1WB 599 00023\r\n";
    const Case cases[] = {
        {"header tags, X-QSO, a short line, text after the end",
         "START-OF-LOG: 2.0\r\nCALLSIGN: UA3VLM\r\nCLAIMED-SCORE: 1957\r\nSOAPBOX: QSO: no QSO "
         "line\r\n" +
             qso1 +
             "X-QSO: 3575 CW 2024-02-18 0901 UA3VLM 599 00002 RX8TEZ 599 00026\r\n"
             "QSO: 3575 CW 2024-02-18 09 UA3VLM\r\n" +
             qso2 + "END-OF-LOG:\r\n" + qso1,
         "UA3VLM",
         "1957",
         "1@5 RK0QFS | 2@6 RX8TEZ (an X-QSO: line, which does not count for the log that holds "
         "it) | 3@7  (the QSO line has 5 fields; it needs 10 (frequency, mode, date, time, own "
         "call, report and exchange sent, call, report and exchange received) and may have a "
         "transmitter number) | 4@8 RN1WB",
         {"1 line of text after END-OF-LOG: (line 9) are no part of the log and are ignored",
          "1 X-QSO line is left out of the score and not played"}},
        {"a log inside an e-mail, lower-case tags, tabs",
         "From: robot@contest\r\nSubject: your log\r\n\r\nThank you. START-OF-LOG: below\r\n"
         "start-of-log:\t3.0\r\ncallsign:\tua3vlm \r\nclaimed-score:\t12\r\n"
         "qso:\t3575\tCW\t2024-02-18\t0900\tUA3VLM\t599\t00001\tRK0QFS\t599\t00009\r\n"
         "end-of-log:\r\n-- \r\nThe robot\r\n",
         "UA3VLM",
         "12",
         "1@8 RK0QFS",
         {"the 4 lines before START-OF-LOG: are no part of the log and are ignored",
          "2 lines of text after END-OF-LOG: (line 9) are no part of the log and are ignored"}},
        {"a field missing, read by the shape of the fields and noted",
         "START-OF-LOG: 3.0\r\nCALLSIGN: UA3VLM\r\n" + qso1 +
             "QSO: 3563 CW 2024-02-18 0901 UA3VLM 599 RN1WB 599 00023\r\nEND-OF-LOG:\r\n",
         "UA3VLM",
         "",
         "1@3 RK0QFS | 2@4 RN1WB",
         {"line 4: a field is missing: read by the shape of the fields, the exchange sent is "
          "empty"}},
        {"no END-OF-LOG:, a byte-order mark, line feeds alone, a line that is no tag",
         "\xEF\xBB\xBFSTART-OF-LOG: 3.0\nCALLSIGN: R3ABC/P\nthis is no tag\n" + qso1,
         "R3ABC/P",
         "",
         "1@4 RK0QFS",
         {"no END-OF-LOG: line; the log is read to the end of the file",
          "line 3 is ignored: not a \"TAG: value\" line"}},
    };
    // Every case is read as Cabrillo, whatever text stands before or after the log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const InputLog log = ReadLog(c.log);
        EXPECT_EQ(log.kind, LogKind::kCabrillo);
        EXPECT_EQ(log.ownCall, c.own);
        EXPECT_EQ(log.claimedScore, c.claimed);
        EXPECT_EQ(Entries(log), c.entries);
        EXPECT_EQ(log.notes, c.notes);
    }
}

// What a log checker reads: every tag in order, every QSO line's fields and
// every line that cannot be read, each with its line number.
TEST(CabrilloReader, EverythingALogCheckerNeeds) {
    const CabrilloLog log =
        ReadCabrilloLog("START-OF-LOG: 3.0\r\nCALLSIGN: UA3VLM\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n"
                        "SOAPBOX: first\r\nSOAPBOX: second\r\n"
                        "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009 1\r\n"
                        "X-QSO: 144 PH 2024-02-18 0901 UA3VLM 59 002 RX8TEZ 59 026\r\n"
                        "QSO: 3575 CW 2024-02-18\r\nnonsense\r\nEND-OF-LOG:\r\n");
    std::string tags;
    for (const CabrilloLine& line : log.tags) {
        tags += std::to_string(line.number) + " " + line.tag + "=" + line.value + ";";
    }
    EXPECT_EQ(tags, "1 START-OF-LOG=3.0;2 CALLSIGN=UA3VLM;3 CATEGORY-OPERATOR=SINGLE-OP;4 "
                    "SOAPBOX=first;5 SOAPBOX=second;10 END-OF-LOG=;");
    ASSERT_NE(log.Find("SOAPBOX"), nullptr);
    // Find gives the first of the repeated tags.
    EXPECT_EQ(*log.Find("SOAPBOX"), "first");
    ASSERT_EQ(log.qsos.size(), 3u);
    const CabrilloQso& q = log.qsos[0].qso;
    EXPECT_EQ(log.qsos[0].number, 6u);
    EXPECT_EQ(log.qsos[0].text, "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009 1");
    // In this view the transmitter number "1" is kept, and the frequency keeps its text as written
    // beside freqHz.
    EXPECT_EQ(q.freq + "|" + std::to_string(q.freqHz) + "|" + q.band + "|" + q.mode + "|" + q.date +
                  "|" + q.time + "|" + q.sentCall + "|" + q.sentRst + "|" + q.sentExch + "|" +
                  q.rcvdCall + "|" + q.rcvdRst + "|" + q.rcvdExch + "|" + q.transmitter,
              "3575|3575000|80m|CW|2024-02-18|0900|UA3VLM|599|00001|RK0QFS|599|00009|1");
    // An X-QSO line is read like a QSO line: "144" gives band 2m, and there is no problem.
    EXPECT_EQ(log.qsos[1].kind, CabrilloLine::Kind::kXQso);
    EXPECT_EQ(log.qsos[1].qso.band, "2m");
    EXPECT_EQ(log.qsos[1].problem, "");
    ASSERT_EQ(log.unreadable.size(), 2u);
    EXPECT_EQ(log.unreadable[0].number, 8u);
    EXPECT_NE(log.unreadable[0].problem.find("has 3 fields"), std::string::npos);
    EXPECT_EQ(log.unreadable[1].number, 9u);
    EXPECT_EQ(log.unreadable[1].problem, "not a \"TAG: value\" line");
}

// QSO lines as real logs write them: blanks of every kind between the
// fields, and one report or exchange field left empty, read by the shape of
// the fields with a note; and lines that do not read even so.
TEST(CabrilloReader, EveryBlankAndAFieldMissing) {
    struct Case {
        const char* label;
        std::string line; // in the encoding below, without its line end
        TextEncoding encoding;
        std::string fields; // freq|mode|date|time|own|rst|exch|call|rst|exch|transmitter
        std::string note;   // or the problem, after "problem: "
    };
    // This is the UTF-8 form of the no-break space that byte 0xA0 stands for in Windows-1251.
    const std::string nbsp = "\xC2\xA0";
    const std::string emptySent = "a field is missing: read by the shape of the fields, the "
                                  "exchange sent is empty";
    const std::string emptyReportSent = "a field is missing: read by the shape of the fields, "
                                        "the report sent is empty";
    const std::string emptyReportRcvd = "a field is missing: read by the shape of the fields, "
                                        "the report received is empty";
    const std::string emptyRcvd = "a field is missing: read by the shape of the fields, the "
                                  "exchange received is empty";
    const std::string nineFields =
        "problem: the QSO line has 9 fields; it needs 10 (frequency, mode, date, time, own call, "
        "report and exchange sent, call, report and exchange received) and may have a "
        "transmitter number";
    // Nine fields are placed by shape. A token at the worked call's own place that looks like a
    // call fixes the fields before it as written, so MO1 stays the exchange sent. A report such as
    // 5NN is never taken as the call. With ten tokens of which the seventh looks like a call, the
    // line reads as nine fields plus a transmitter number, and the frequency keeps its leading
    // zero. A missing time or call is a problem, not a note, and the fields then simply fill the
    // places in order. A band problem takes the place of the note.
    const Case cases[] = {
        // LZ1FFF's log of EP 2016 as sent: a no-break space after "QSO:" and
        // more of them at the line's end.
        {"a no-break space after QSO: in Windows-1251",
         "QSO:\xA0"
         "7000 PH 2016-12-26 0725 LZ1FFF 002 012 LZ2BE 027 011 \xA0 \xA0 \xA0\xA0 ",
         TextEncoding::kCp1251, "7000|PH|2016-12-26|0725|LZ1FFF|002|012|LZ2BE|027|011|", ""},
        {"the same in UTF-8",
         "QSO:" + nbsp + "7000 PH 2016-12-26 0725 LZ1FFF 002 012 LZ2BE 027 011 " + nbsp + " " +
             nbsp + nbsp,
         TextEncoding::kUtf8, "7000|PH|2016-12-26|0725|LZ1FFF|002|012|LZ2BE|027|011|", ""},
        {"a no-break space before the tag and Unicode spaces only",
         nbsp + "QSO:" + nbsp + "3575" + nbsp +
             "CW\xE2\x80\x82"
             "2024-02-18\xE3\x80\x80"
             "0900"
             "\xE2\x80\xAF"
             "UA3VLM\xE2\x81\x9F"
             "599\xE1\x9A\x80"
             "00001\xE2\x80\x8A"
             "RK0QFS"
             "\xE2\x80\x80"
             "599\xE2\x80\x8B"
             "00009\xEF\xBB\xBF"
             "1" +
             nbsp,
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|599|00001|RK0QFS|599|00009|1", ""},
        {"the exchange sent left empty", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 RK0QFS 599 00009",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|599||RK0QFS|599|00009|", emptySent},
        {"the report received left empty, no-break spaces",
         "QSO:" + nbsp + "3575 CW 2024-02-18 0900 UA3VLM" + nbsp + "599 00001 RK0QFS" + nbsp +
             "00009",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|599|00001|RK0QFS||00009|",
         emptyReportRcvd},
        {"5NN is a report, not a call", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 5NN 001 RK0QFS 5NN",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|5NN|001|RK0QFS|5NN||", emptyRcvd},
        // LZ3OB's line with the incomplete call LZ1, a 3.0 transmitter number
        // after it: the worked call's place then holds a number.
        {"LZ1 after a lone sent field, with a transmitter number",
         "QSO: 07133 PH 2016-12-26 0711 LZ3OB 003 LZ1 006 003 0", TextEncoding::kUtf8,
         "07133|PH|2016-12-26|0711|LZ3OB||003|LZ1|006|003|0", emptyReportSent},
        {"R125IL, the report received left empty",
         "QSO: 7000 PH 2016-12-26 0720 LZ1FFF 001 000 R125IL 012", TextEncoding::kUtf8,
         "7000|PH|2016-12-26|0720|LZ1FFF|001|000|R125IL||012|", emptyReportRcvd},
        {"UA3VLM/P, the exchange sent left empty",
         "QSO: 3575 CW 2024-02-18 0900 RK0QFS 599 UA3VLM/P 599 00001", TextEncoding::kUtf8,
         "3575|CW|2024-02-18|0900|RK0QFS|599||UA3VLM/P|599|00001|", emptySent},
        // A sent exchange shaped like a call stays the exchange: the worked
        // call's own place comes first.
        {"a call-shaped exchange sent", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 MO1 RK0QFS 599",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|599|MO1|RK0QFS|599||", emptyRcvd},
        {"ten fields as written, a call-shaped exchange sent",
         "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 MO1 RK0QFS 599 00009", TextEncoding::kUtf8,
         "3575|CW|2024-02-18|0900|UA3VLM|599|MO1|RK0QFS|599|00009|", ""},
        {"the time missing", "QSO: 3575 CW 2024-02-18 UA3VLM 599 00001 RK0QFS 599 00009",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|UA3VLM|599|00001|RK0QFS|599|00009||", nineFields},
        {"the call missing", "QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 599 00009",
         TextEncoding::kUtf8, "3575|CW|2024-02-18|0900|UA3VLM|599|00001|599|00009||", nineFields},
        {"a field missing and a frequency in no band",
         "QSO: 4500 CW 2024-02-18 0900 UA3VLM 599 RK0QFS 599 00009", TextEncoding::kUtf8,
         "4500|CW|2024-02-18|0900|UA3VLM|599||RK0QFS|599|00009|",
         "problem: the frequency \"4500\" lies in no band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CabrilloLog log =
            ReadCabrilloLog("START-OF-LOG: 3.0\r\n" + c.line + "\r\nEND-OF-LOG:\r\n", c.encoding);
        ASSERT_EQ(log.qsos.size(), 1u);
        const CabrilloLine& line = log.qsos[0];
        EXPECT_EQ(line.kind, CabrilloLine::Kind::kQso);
        const CabrilloQso& q = line.qso;
        EXPECT_EQ(q.freq + "|" + q.mode + "|" + q.date + "|" + q.time + "|" + q.sentCall + "|" +
                      q.sentRst + "|" + q.sentExch + "|" + q.rcvdCall + "|" + q.rcvdRst + "|" +
                      q.rcvdExch + "|" + q.transmitter,
                  c.fields);
        // When the line has a problem, the case's text holds that problem, and the note is not
        // compared.
        EXPECT_EQ(line.problem.empty() ? line.note : "problem: " + line.problem, c.note);
        // A line with a problem is listed once in unreadable. A line with only a note is not
        // listed.
        EXPECT_EQ(log.unreadable.size(), line.problem.empty() ? 0u : 1u);
    }
}

// START-OF-LOG: must be a whole tag at the start of a line, in either case. Blanks, a byte-order
// mark or lines of plain text may come before it. An ADIF record or <EOH> before it means the text
// is not Cabrillo. A QSO line without START-OF-LOG, a longer tag name and empty text are all
// rejected.
TEST(CabrilloReader, KnowsACabrilloLog) {
    const std::pair<const char*, bool> cases[] = {
        {"START-OF-LOG: 3.0\r\n", true},
        {"START-OF-LOG: 2.0", true},
        {"\r\n\r\n  START-OF-LOG: 2.0\r\n", true},
        {"\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\n", true},
        {"start-of-log: 3.0\r\n", true},
        {"START-OF-LOG:", true},
        {"My log\r\nSTART-OF-LOG: 3.0\r\n", true},
        {"QSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 00009\r\n", false},
        {"<CALL:4>R3AB<EOR>", false},
        {"<CALL:4>R3AB<EOR>\r\nSTART-OF-LOG: 3.0\r\n", false},
        {"Log\r\n<EOH>\r\nSTART-OF-LOG: 3.0\r\n", false},
        {"START-OF-LOGS: 3.0", false},
        {"", false},
    };
    for (const auto& [text, cabrillo] : cases) {
        EXPECT_EQ(IsCabrillo(text), cabrillo) << testing::Visible(text);
    }
}

// The two-letter Cabrillo codes are mapped in lower case as well. Any other code, including a host
// name such as SSB, passes through as written, and "" stays "".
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
    // The path comes from the STATS_SAMPLE_CABRILLO macro. All 328 QSO lines must play with no
    // notes. The band and mode sets record exactly which mappings this sample uses.
    const InputLog log = ReadLog(testing::ReadFileBytes(STATS_SAMPLE_CABRILLO));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(log.ownCall, "UA3VLM");
    EXPECT_EQ(log.claimedScore, "1957");
    ASSERT_EQ(log.entries.size(), 328u);
    std::set<std::string> bands;
    std::set<std::string> modes;
    for (const LogEntry& entry : log.entries) {
        // place and reason are printed only when an entry fails to play, so the failing line can
        // be found.
        EXPECT_TRUE(entry.playable) << entry.record.place << ": " << entry.record.reason;
        bands.insert(entry.qso.band);
        modes.insert(entry.qso.mode);
    }
    EXPECT_EQ(bands, (std::set<std::string>{"160m", "80m", "40m"}));
    EXPECT_EQ(modes, (std::set<std::string>{"CW", "SSB", "BPSK63"}));
}

} // namespace
} // namespace stats::logs
