// The outputs' texts where a participant's words meet CSV and HTML, and
// the evidence each verdict shows, from results made by hand.
#include <gtest/gtest.h>

#include "host/robot/outputs/check_outputs.h"

namespace stats::robot {
namespace {

// Turns an hhmm clock time into the minute count ReadMinutes gives for it on the fixed date
// 2024-02-18. A time it cannot read fails the test and names the text; the value returned then is
// whatever ReadMinutes left in minutes, which starts at 0.
std::int64_t At(const char* hhmm) {
    std::int64_t minutes = 0;
    EXPECT_TRUE(ReadMinutes(std::string("2024-02-18 ") + hhmm, minutes)) << hhmm;
    return minutes;
}

RobotQso Qso(int line, const char* call, const char* hhmm, const char* sent, const char* rcvd) {
    RobotQso qso;
    qso.line = line;
    qso.call = call;
    qso.band = "80m";
    qso.modeCode = "CW";
    qso.minutes = At(hhmm);
    qso.freqKhz = 3525;
    qso.rstSent = qso.rstRcvd = "599";
    qso.exchSent = sent;
    qso.exchRcvd = rcvd;
    return qso;
}

QsoVerdict Judged(Verdict verdict, const char* detail, bool credited, LineRef partner = {},
                  std::vector<LineRef> nearest = {}) {
    QsoVerdict judged;
    judged.verdict = verdict;
    judged.detail = detail;
    judged.credited = credited;
    judged.partner = partner;
    judged.nearest = std::move(nearest);
    return judged;
}

// UA3AAA's log gets one line of each verdict the evidence shows; R3BBB's
// holds the other lines, one with participant text that must be escaped.
// UA3AAA's file: header lines 1 to 4, QSO lines from 5.
struct Contest {
    CheckedContest contest;
    // UA3AAA's file as submitted. The report quotes its own lines from this text, not from the
    // fields, so the two renderings can be told apart.
    std::string text;
};

Contest EveryVerdict() {
    Contest c;
    SubmittedLog a{"UA3AAA", "SO", "20", {}};
    a.qsos = {
        Qso(5, "R3BBB", "0900", "001", "101"),  // OK
        Qso(6, "R3BBB", "0901", "002", "102"),  // OK, the other's error
        Qso(7, "R3BBX", "0902", "003", "103"),  // BUSTED
        Qso(8, "R3BBB", "0903", "004", "104"),  // BAD-EXCHANGE
        Qso(9, "R3BBB", "0904", "005", "101"),  // DUPE of line 5
        Qso(10, "R3BBB", "0905", "006", "106"), // NIL, one line near
        Qso(11, "R3CCC", "0906", "007", "107"), // NIL, none near
        Qso(12, "R3BBB", "0907", "008", "108"), // X-QSO
        Qso(13, "R9ZZZ", "0908", "009", ""),    // UNIQUE, read with a note
    };
    a.qsos[7].xQso = true;
    a.qsos[8].note = "the received exchange is blank & <empty>";
    SubmittedLog b{"R3BBB", "SO", "", {}};
    b.qsos = {
        Qso(20, "UA3AAA", "0900", "101", "001"), Qso(21, "UA3AAA", "0902", "102", "02"),
        Qso(22, "UA3AAA", "0903", "103", "003"), Qso(23, "UA3AAA", "0903", "<b>9", "004"),
        Qso(24, "UA3AAB", "0925", "105", "006"), Qso(25, "UA3AAA", "0907", "108", "008"),
    };
    b.qsos[5].xQso = true;
    // Counts follow the field order the totals check: 8 QSO lines, 1 X-QSO line, 2 confirmed, 3
    // credited, claimed "20", score 17. The clock segments are {first line, last line, offset
    // minutes, partner lines}. A negative offset reads as "behind", a positive one as "ahead".
    LogResult ra{"UA3AAA", "SO", 8, 1, 2, 3, "20", 17, {{5, 8, -5, 4}, {11, 13, 1440, 2}}, {}};
    ra.verdicts = {
        Judged(Verdict::kOk, "", true, {1, 0}),
        Judged(Verdict::kOk, "the other log's time is off by 1 minute", true, {1, 1}),
        Judged(Verdict::kBusted, "R3BBB", false, {1, 2}),
        Judged(Verdict::kBadExchange, "<b>9", false, {1, 3}),
        Judged(Verdict::kDupe, "", false, {0, 0}),
        Judged(Verdict::kNil, "not in the log of R3BBB", false, {}, {{1, 4}}),
        Judged(Verdict::kNil, "", false),
        Judged(Verdict::kXQso, "not scored", false, {1, 5}),
        Judged(Verdict::kUnique, "", true),
    };
    // No clock segments, so R3BBB's report says "Clock: no error found".
    LogResult rb{"R3BBB", "SO", 5, 1, 5, 5, "", 30, {}, {}};
    // Every R3BBB line is OK without a partner, which is why its first CSV row has an empty
    // partner_line.
    rb.verdicts.assign(b.qsos.size(), Judged(Verdict::kOk, "", true));
    c.contest.logs = {a, b};
    c.contest.results = {ra, rb};
    c.text = "START-OF-LOG: 3.0\nCALLSIGN: UA3AAA\nCATEGORY: SO\nCLAIMED-SCORE: 20\n";
    for (const RobotQso& qso : a.qsos) {
        // The CR LF endings check that a quoted line comes out without its CR. The " <&>" checks
        // that the own line is escaped on the page.
        c.text += std::string(qso.xQso ? "X-QSO:" : "QSO:") + " 3525 CW line " +
                  std::to_string(qso.line) + " as sent <&>\r\n";
    }
    c.text += "END-OF-LOG:\n";
    return c;
}

// A field is quoted only for a comma, a double quote, LF or CR, and inner quotes are doubled. An
// empty field stays empty, not "".
TEST(CheckOutputs, CsvFieldsQuotedOnlyWhenTheyMustBe) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"UA3AAA/P", "UA3AAA/P"},
        {"", ""},
        {"SINGLE-OP, ALL", "\"SINGLE-OP, ALL\""},
        {"say \"73\"", "\"say \"\"73\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    }
}

TEST(CheckOutputs, ParticipantTextIsEscapedInPagesAndQuotedInCsv) {
    // The second category is raw Windows-1251 bytes. The page must carry them converted to UTF-8,
    // while the CSV keeps the bytes as given.
    const std::vector<ResultRow> rows = ResultRows({
        {"R3BBB", "<script>alert(1)</script>, \"A\"", 2, 0, 1, 2, "9<", 3, {}, {}},
        {"UA3AAA/P", "\xCE\xE4\xE8\xED", 5, 0, 4, 5, "30", 30, {}, {}}, // Windows-1251
    });
    // kFiles links to "ubn/<call>.html" with '/' in the call turned into '_'. The kWeb check below
    // expects "/ubn/<call>" with no extension.
    const std::string page = ResultsPage(rows, "", Lang::kEn, PageLinks::kFiles);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;, &quot;A&quot;"), std::string::npos);
    EXPECT_NE(page.find("9&lt;"), std::string::npos);
    EXPECT_NE(page.find("\xD0\x9E\xD0\xB4\xD0\xB8\xD0\xBD"), std::string::npos) << "in UTF-8";
    EXPECT_NE(page.find("href=\"ubn/UA3AAA_P.html\""), std::string::npos);
    EXPECT_NE(ResultsPage(rows, "", Lang::kEn, PageLinks::kWeb).find("href=\"/ubn/UA3AAA_P\""),
              std::string::npos);
    // The row cells come from the LogResult's qsos, confirmed and credited fields (5, 4 and 5).
    // The X-QSO count between them is not shown in this table.
    EXPECT_NE(page.find("<td class=\"n\" data-label=\"QSO lines\">5</td><td class=\"n\" "
                        "data-label=\"Confirmed\">4</td><td class=\"n\" "
                        "data-label=\"Credited\">5</td>"),
              std::string::npos)
        << "QSO lines, confirmed, credited";
    // Both among the other categories, as written: the higher score first.
    EXPECT_EQ(ResultsCsv(rows), "station,category,qsos,confirmed,credited,claimed,score,remarks\n"
                                "UA3AAA/P,\xCE\xE4\xE8\xED,5,4,5,30,30,\n"
                                "R3BBB,\"<script>alert(1)</script>, \"\"A\"\"\",2,1,2,9<,3,\n");
}

// Each listed line: the own line as submitted, the verdict, then the other
// line that shows it (rendered from its fields, with its log's call, its
// number and its time), in the text report and on the page.
TEST(CheckOutputs, EveryVerdictShowsTheLineThatIsItsEvidence) {
    const Contest c = EveryVerdict();
    // Log index 0 is UA3AAA, and c.text is its file, the source of the quoted own lines.
    const std::string report = UbnReport(c.contest, 0, c.text, Lang::kEn);
    const std::string page = StationPage(c.contest, 0, c.text, Lang::kEn, PageLinks::kFiles);
    const struct {
        const char* entry; // in the text report
        const char* html;  // on the page, escaped
    } cases[] = {
        {"line 6: QSO: 3525 CW line 6 as sent <&>\n"
         "  OK: confirmed; the other station's error: the other log's time is off by 1 minute\n"
         "  the partner's line, R3BBB line 21, 2024-02-18 0902:\n"
         "    QSO: 3525 CW 2024-02-18 0902 R3BBB 599 102 UA3AAA 599 02\n",
         "R3BBB line 21, 2024-02-18 0902<br/><code>QSO: 3525 CW 2024-02-18 0902 R3BBB 599 102 "
         "UA3AAA 599 02</code>"},
        {"line 7: QSO: 3525 CW line 7 as sent <&>\n"
         "  BUSTED: the station worked was R3BBB\n"
         "  the real partner's line, R3BBB line 22, 2024-02-18 0903:\n"
         "    QSO: 3525 CW 2024-02-18 0903 R3BBB 599 103 UA3AAA 599 003\n",
         "R3BBB line 22, 2024-02-18 0903<br/><code>QSO: 3525 CW 2024-02-18 0903 R3BBB 599 103 "
         "UA3AAA 599 003</code>"},
        {"line 8: QSO: 3525 CW line 8 as sent <&>\n"
         "  BAD-EXCHANGE: the other station logged as sent <b>9\n"
         "  the line it matched, R3BBB line 23, 2024-02-18 0903:\n"
         "    QSO: 3525 CW 2024-02-18 0903 R3BBB 599 <b>9 UA3AAA 599 004\n",
         "R3BBB line 23, 2024-02-18 0903<br/><code>QSO: 3525 CW 2024-02-18 0903 R3BBB 599 "
         "&lt;b&gt;9 UA3AAA 599 004</code>"},
        {"line 9: QSO: 3525 CW line 9 as sent <&>\n"
         "  DUPE: a repeat within the round\n"
         "  the earlier line, UA3AAA line 5, 2024-02-18 0900:\n"
         "    QSO: 3525 CW line 5 as sent <&>\n", // this log's own line, as submitted
         "UA3AAA line 5, 2024-02-18 0900<br/><code>QSO: 3525 CW line 5 as sent "
         "&lt;&amp;&gt;</code>"},
        {"line 10: QSO: 3525 CW line 10 as sent <&>\n"
         "  NIL: not in the log of R3BBB\n"
         "  a line near in time, R3BBB line 24, 2024-02-18 0925:\n"
         "    QSO: 3525 CW 2024-02-18 0925 R3BBB 599 105 UA3AAB 599 006\n",
         "R3BBB line 24, 2024-02-18 0925<br/><code>QSO: 3525 CW 2024-02-18 0925 R3BBB 599 105 "
         "UA3AAB 599 006</code>"},
        {"line 11: QSO: 3525 CW line 11 as sent <&>\n"
         "  NIL: not in the log of R3CCC\n"
         "  in the log of R3CCC: no line within 30 minutes\n",
         "<div class=\"other\">in the log of R3CCC: no line within 30 minutes</div>"},
        {"line 12: X-QSO: 3525 CW line 12 as sent <&>\n"
         "  X-QSO: not scored\n"
         "  the partner's line, R3BBB line 25, 2024-02-18 0907:\n"
         "    X-QSO: 3525 CW 2024-02-18 0907 R3BBB 599 108 UA3AAA 599 008\n",
         "<code>X-QSO: 3525 CW 2024-02-18 0907 R3BBB 599 108 UA3AAA 599 008</code>"},
        {"line 13: QSO: 3525 CW line 13 as sent <&>\n"
         "  UNIQUE: R9ZZZ sent no log and appears in no other log; credited\n"
         "  read as: the received exchange is blank & <empty>\n",
         "read as: the received exchange is blank &amp; &lt;empty&gt;"},
    };
    // Each entry must appear in the plain report verbatim and on the page in its escaped form.
    for (const auto& c : cases) {
        EXPECT_NE(report.find(c.entry), std::string::npos) << c.entry << "\nin:\n" << report;
        EXPECT_NE(page.find(c.html), std::string::npos) << c.html;
    }
    EXPECT_EQ(report.find("line 5:"), std::string::npos) << "a plain OK line is not listed";
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("as sent <&>"), std::string::npos);
    // The lost lines before the ones that counted, the X-QSO among the lost.
    EXPECT_LT(report.find("line 12:"), report.find("that counted"));
    EXPECT_GT(report.find("line 13:"), report.find("that counted"));

    // Both segments of ra.clock appear in order. With the rules as the contest is built, each
    // reads "corrected".
    EXPECT_NE(report.find("Clock:\n"
                          "  lines 5 to 8: the log's time 5 minutes behind its partners', shown "
                          "by 4 partner lines; corrected\n"
                          "  lines 11 to 13: the log's time 1440 minutes ahead of its partners', "
                          "shown by 2 partner lines; corrected\n"),
              std::string::npos)
        << report;
    // The totals are read from the LogResult fields, not counted again from the verdicts.
    EXPECT_NE(report.find("Totals: 8 QSO lines, 1 X-QSO line, 2 confirmed, 3 credited, "),
              std::string::npos);
    EXPECT_NE(report.find("Final score: 17\n"), std::string::npos);
    for (const char* cell :
         {"<th>QSO lines</th><td class=\"n\">8</td>", "<th>X-QSO lines</th><td class=\"n\">1</td>",
          "<th>Confirmed</th><td class=\"n\">2</td>", "<th>Credited</th><td class=\"n\">3</td>",
          "<th>Final score</th><td class=\"n\">17</td>"}) {
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    }
    // On the page the apostrophes of the clock text are escaped as &#39;.
    EXPECT_NE(page.find("<li>lines 11 to 13: the log&#39;s time 1440 minutes ahead of its "
                        "partners&#39;, shown by 2 partner lines; corrected</li>"),
              std::string::npos);

    CheckedContest uncorrected = c.contest;
    // Only this flag changes; the same segments then end "not corrected (correct_clock = no)".
    uncorrected.rules.correctClock = false;
    EXPECT_NE(UbnReport(uncorrected, 0, c.text, Lang::kEn)
                  .find("shown by 2 partner lines; not corrected (correct_clock = no)\n"),
              std::string::npos);
    // R3BBB with no file text still gets its clock line.
    EXPECT_NE(UbnReport(c.contest, 1, "", Lang::kEn).find("Clock: no error found\n"),
              std::string::npos);
}

// partner_line: the other log's line matched or the real partner's; empty
// for a DUPE (its own earlier line) and where there is no partner.
TEST(CheckOutputs, UbnCsvNamesThePartnersLineAndClocksCsvEverySegment) {
    const Contest c = EveryVerdict();
    // One row per line, log after log. partner_line turns the LineRef into the other log's line
    // number, e.g. {1, 0} into 20. The time is written as "YYYY-MM-DD hhmm".
    const std::string csv = UbnCsv(c.contest.logs, c.contest.results);
    const std::string expectedA =
        "station,line,call,band,mode,time,verdict,detail,partner_line\n"
        "UA3AAA,5,R3BBB,80m,CW,2024-02-18 0900,OK,,20\n"
        "UA3AAA,6,R3BBB,80m,CW,2024-02-18 0901,OK,the other log's time is off by 1 minute,21\n"
        "UA3AAA,7,R3BBX,80m,CW,2024-02-18 0902,BUSTED,R3BBB,22\n"
        "UA3AAA,8,R3BBB,80m,CW,2024-02-18 0903,BAD-EXCHANGE,<b>9,23\n"
        "UA3AAA,9,R3BBB,80m,CW,2024-02-18 0904,DUPE,,\n"
        "UA3AAA,10,R3BBB,80m,CW,2024-02-18 0905,NIL,not in the log of R3BBB,\n"
        "UA3AAA,11,R3CCC,80m,CW,2024-02-18 0906,NIL,,\n"
        "UA3AAA,12,R3BBB,80m,CW,2024-02-18 0907,X-QSO,not scored,25\n"
        "UA3AAA,13,R9ZZZ,80m,CW,2024-02-18 0908,UNIQUE,,\n"
        "R3BBB,20,UA3AAA,80m,CW,2024-02-18 0900,OK,,\n";
    // Only the prefix up to R3BBB's first row is compared.
    EXPECT_EQ(csv.substr(0, expectedA.size()), expectedA);
    // One row per clock segment, with the offset signed as stored. With no logs, only the header
    // is written.
    EXPECT_EQ(ClocksCsv(c.contest.logs, c.contest.results),
              "station,first_line,last_line,offset_minutes,partner_lines\n"
              "UA3AAA,5,8,-5,4\n"
              "UA3AAA,11,13,1440,2\n");
    EXPECT_EQ(ClocksCsv({}, {}), "station,first_line,last_line,offset_minutes,partner_lines\n");

    // A line whose time the reader could not find has no time in its row.
    SubmittedLog unread{"R3CCC", "", "", {Qso(9, "", "0900", "", "")}};
    // Both kNoTime and the unreadable flag are set, and the row then carries an empty time field
    // while the verdict and detail are still written.
    unread.qsos[0].minutes = kNoTime;
    unread.qsos[0].unreadable = true;
    LogResult refused;
    // A default LogResult with just the verdict. The CSV's station column comes from the
    // SubmittedLog's call, here "R3CCC".
    refused.verdicts = {Judged(Verdict::kRefused, "no time", false)};
    EXPECT_EQ(UbnCsv({unread}, {refused}),
              "station,line,call,band,mode,time,verdict,detail,partner_line\n"
              "R3CCC,9,,80m,CW,,REFUSED,no time,\n");
}

} // namespace
} // namespace stats::robot
