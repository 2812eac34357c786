/*
 * Tests the contest page and the figures behind it. Hand-made RecordAccount lists and a summary
 * text in the module's tab-separated shape are gathered into a PlayerRun and rendered with
 * RenderContestPage. The resulting HTML is searched for exact fragments, with Titled and Part
 * cutting out one title or one section first. Other tests call ReadSummary, WorkOutFigures and
 * stats::Html directly to check the table reading, the round bars, the repeats and the escaping on
 * their own.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/html/html_escape.h"
#include "host/player/contest_figures.h"
#include "host/player/contest_page.h"
#include "host/player/html_text.h"

namespace stats::player {
namespace {

// All QSOs fall on 2024-02-18 at second 10. The frequency depends only on the band: 1830000 Hz for
// 160m, otherwise 3550500 Hz, which the account table shows as 3550.5.
RecordAccount Qso(std::size_t number, const std::string& call, int hour, int minute,
                  const std::string& band, const std::string& mode, const std::string& region,
                  RecordOutcome outcome = RecordOutcome::kAccepted,
                  const std::string& reason = "") {
    RecordAccount q;
    q.number = number;
    q.call = call;
    q.time = OleTime(2024, 2, 18, hour, minute, 10);
    q.band = band;
    q.mode = mode;
    q.freqHz = band == "160m" ? 1830000 : 3550500;
    q.region = region;
    q.outcome = outcome;
    q.reason = reason;
    return q;
}

// MA on two bands, SL and most others on none, the 09:20 round empty, a
// repeat of RA3AAA in CW in the 09:00 round (on two bands), and a record of
// every kind that does not count.
std::vector<RecordAccount> SmallRecords() {
    // Records 4, 5 and 9 are refused or not played, leaving 6 accepted. Record 8 is already held,
    // so 5 are stored; these are the counts the SmallLog test expects.
    std::vector<RecordAccount> records = {
        Qso(1, "RA3AAA", 9, 5, "80m", "CW", "MA"),
        Qso(2, "RA3AAA", 9, 10, "160m", "CW", "MA"),
        Qso(3, "RA1AAA", 9, 12, "80m", "CW", "SP"),
        Qso(4, "UA1EAA", 9, 44, "80m", "SSB", "", RecordOutcome::kRefusedNoRegion),
        Qso(5, "RV6LX", 9, 46, "80m", "RTTY", "", RecordOutcome::kRefusedWithLine,
            "No contest mode"),
        Qso(6, "RA6AA", 9, 50, "80m", "SSB", "KR"),
        Qso(7, "RA9AA", 10, 5, "80m", "SSB", "CB"),
        Qso(8, "RA9AA", 10, 5, "80m", "SSB", "", RecordOutcome::kAlreadyHeld),
    };
    RecordAccount broken;
    broken.number = 9;
    broken.outcome = RecordOutcome::kNotPlayed;
    broken.call = "RA3BBB";
    broken.timeAsWritten = "20240231 0960";
    broken.reason = "record 9: no valid QSO_DATE";
    records.push_back(broken);
    return records;
}

// The summary rows give 160m before 80m, which fixes the band order of the page's tables.
PlayerRun SmallLog(const std::vector<RecordAccount>& records = SmallRecords()) {
    PlayerRun input;
    input.ownCall = "UA3VLM";
    input.logFile = "small.adi";
    input.summaryText = "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n"
                        "160m\t 1\t 10\t 1\t 0\r\n"
                        "80m\t 4\t 36\t 2\t 2\r\n"
                        "Total\t 5\t 46\t 3\t 2\r\n"
                        "Score\t 46\r\n";
    input.result = 46;
    for (const RecordAccount& record : records) {
        input.tally.Add(record);
    }
    return input;
}

// The title of a grid cell or a chart's bar, found by its opening.
std::string Titled(const std::string& page, const std::string& title) {
    // A title attribute is tried before the page's title element. The match is by prefix and the
    // first hit wins, so each title asked for must open uniquely. A missing title comes back as a
    // readable marker, so EXPECT_EQ shows what was absent.
    for (const auto& [open, close] : {std::pair{"title=\"", "\""}, {"<title>", "</title>"}}) {
        const std::size_t at = page.find(open + title);
        if (at != std::string::npos) {
            const std::size_t start = at + std::string(open).size();
            return page.substr(start, page.find(close, start) - start);
        }
    }
    return "(no title " + title + ")";
}

// The part of the page from one mark to the next `until`.
std::string Part(const std::string& page, const std::string& from, const std::string& until) {
    const std::size_t at = page.find(from);
    if (at == std::string::npos) {
        return "(no " + from + ")";
    }
    // If `until` is not found, find returns npos and the length overflows, so substr simply takes
    // the rest of the page.
    return page.substr(at, page.find(until, at) - at);
}

TEST(ContestPage, SmallLog) {
    const std::string page = RenderContestPage(SmallLog());
    // An rfind at position 0 returns 0 only when the page begins with this head.
    EXPECT_EQ(
        page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>", 0),
        0u);
    EXPECT_NE(page.find("<h1>UA3VLM</h1>"), std::string::npos);
    EXPECT_NE(page.find("<dd>small.adi</dd>"), std::string::npos);
    EXPECT_NE(page.find("Claimed score</span><span class=\"figure\">46<"), std::string::npos);

    // The summary's rows as the module wrote them, in its band order.
    const std::string summary = Part(page, "<section id=\"summary\">", "</section>");
    const std::size_t band160 = summary.find("160m</th><td class=\"n\">1</td><td "
                                             "class=\"n\">10</td><td class=\"n\">1</td>");
    const std::size_t band80 =
        summary.find("80m</th><td class=\"n\">4</td><td class=\"n\">36</td>");
    // The 160m row comes first, following the summary, although the log's first QSO is on 80m.
    EXPECT_LT(band160, band80);
    EXPECT_NE(band80, std::string::npos);
    EXPECT_NE(summary.find("<th>Score</th><td class=\"n\">46</td>"), std::string::npos);

    // Regions: MA on both bands, SP on one, SL on none; counted per band.
    EXPECT_EQ(Titled(page, "MA on 160m"), "MA on 160m: 1 QSO");
    EXPECT_EQ(Titled(page, "MA on 80m"), "MA on 80m: 1 QSO");
    EXPECT_EQ(Titled(page, "SP on 80m"), "SP on 80m: 1 QSO");
    EXPECT_EQ(Titled(page, "SP on 160m"), "SP on 160m: not worked");
    EXPECT_EQ(Titled(page, "SL on 80m"), "SL on 80m: not worked");
    EXPECT_NE(page.find("<th class=\"nowhere\" title=\"SL: not worked on any band\">SL</th>"),
              std::string::npos);
    EXPECT_EQ(page.find("title=\"MA: not worked"), std::string::npos);
    // There are 86 regions per band: 160m has 1 worked and 85 missing, 80m has MA, SP, KR and CB
    // worked and 82 missing.
    EXPECT_NE(page.find("1 worked &#183; <span class=\"missing\">85 missing"), std::string::npos);
    EXPECT_NE(page.find("4 worked &#183; <span class=\"missing\">82 missing"), std::string::npos);
    EXPECT_NE(page.find(">4 of 86 regions worked"), std::string::npos);

    // Rounds 09:00 to 10:00; 09:20 is empty, and the refused QSOs of 09:40
    // do not count.
    EXPECT_EQ(Titled(page, "2024-02-18 09:00&#8211;09:19 UTC, 80m"),
              "2024-02-18 09:00&#8211;09:19 UTC, 80m: 2 QSOs");
    EXPECT_EQ(Titled(page, "2024-02-18 09:00&#8211;09:19 UTC, 160m"),
              "2024-02-18 09:00&#8211;09:19 UTC, 160m: 1 QSO");
    EXPECT_EQ(Titled(page, "2024-02-18 09:20&#8211;09:39 UTC"),
              "2024-02-18 09:20&#8211;09:39 UTC: no QSOs");
    EXPECT_EQ(Titled(page, "2024-02-18 09:40&#8211;09:58 UTC, 80m"),
              "2024-02-18 09:40&#8211;09:58 UTC, 80m: 1 QSO");
    // Rounds 09:00, 09:20, 09:40 and 10:00, with only 09:20 holding no stored QSO.
    EXPECT_NE(page.find("4 rounds, 1 of them empty"), std::string::npos);

    // The repeat and the module's own warning for it, in UTF-8.
    const std::string repeats = Part(page, "<section id=\"repeats\">", "</section>");
    // The same call and mode in one round count as a repeat even on two bands.
    EXPECT_NE(repeats.find("<td>RA3AAA</td><td>CW</td><td>#1 2024-02-18 09:05:10 "
                           "80m<br/>#2 2024-02-18 09:10:10 160m</td>"),
              repeats.npos);
    EXPECT_NE(repeats.find(u8"QSO c RA3AAA В ОДНОМ И ТОМ ЖЕ ТУРЕ ПРОВОДИТЬ НЕЛЬЗЯ !!!"),
              repeats.npos);

    // Modes of the stored QSOs only: RTTY was refused.
    const std::string modes = Part(page, "<section id=\"modes\">", "</section>");
    // The CW cells are 160m 1 (#2), 80m 2 (#1, #3) and a total of 3, in the summary's band order.
    EXPECT_NE(modes.find("<th>CW</th><td class=\"n\">1</td><td class=\"n\">2</td><td "
                         "class=\"n\">3</td>"),
              modes.npos);
    EXPECT_EQ(modes.find("RTTY"), modes.npos);

    // Every record that did not count, with its reason.
    const std::string account = Part(page, "<section id=\"account\">", "</section>");
    EXPECT_NE(account.find("<h3>Not played (1)</h3>"), account.npos);
    EXPECT_NE(account.find("<td>RA3BBB</td><td>20240231 0960</td><td class=\"reason\">record 9: "
                           "no valid QSO_DATE</td>"),
              account.npos);
    // The list file named in the heading is built from the own call.
    EXPECT_NE(account.find("<h3>Refused, listed in UA3VLM-ubn.txt (1)</h3>"), account.npos);
    EXPECT_NE(account.find("<td>RV6LX</td><td>2024-02-18 09:46:10</td><td>80m</td><td>RTTY</td>"
                           "<td class=\"n\">3550.5</td><td class=\"reason\">No contest mode</td>"),
              account.npos);
    EXPECT_NE(account.find("<h3>Refused without a line (1)</h3>"), account.npos);
    EXPECT_NE(account.find("key &#8220;1E&#8221; names no region"), account.npos);
    EXPECT_NE(account.find("<h3>Already held (1)</h3>"), account.npos);
    EXPECT_NE(account.find("the module held an equal QSO already"), account.npos);
    // A reason the player gives stands in place of the page's own.
    std::vector<RecordAccount> told = SmallRecords();
    // Index 7 is record 8, the already-held one.
    told[7].reason = "held since record 7";
    EXPECT_NE(
        RenderContestPage(SmallLog(told)).find("<td class=\"reason\">held since record 7</td>"),
        std::string::npos);

    // 9 records, of which 2 are refused and 1 not played, leave 6 accepted; 5 of them are stored.
    EXPECT_NE(page.find("<span class=\"figure\">9</span><span class=\"label\">Records"),
              std::string::npos);
    EXPECT_NE(page.find("<span class=\"figure\">6</span><span class=\"label\">Accepted"),
              std::string::npos);
    EXPECT_NE(page.find("<span class=\"figure\">2</span><span class=\"label\">Refused"),
              std::string::npos);
    EXPECT_NE(page.find("<span class=\"figure\">5</span><span class=\"label\">Stored"),
              std::string::npos);
}

TEST(ContestPage, SameInputSameBytes) {
    const PlayerRun input = SmallLog();
    const std::string first = RenderContestPage(input);
    // Another input is rendered in between, so state carried from one call to the next would
    // change the second rendering of the same input.
    RenderContestPage(SmallLog({SmallRecords()[0], SmallRecords()[1]}));
    EXPECT_EQ(RenderContestPage(input), first);
}

TEST(ContestPage, LogTextsAreConvertedAndEscaped) {
    std::vector<RecordAccount> records = SmallRecords();
    records[8].name = u8"Сергей\x01"; // as written (UTF-8), and a control character
    records[8].reason = "no <CALL> & no \"date\"";
    PlayerRun input = SmallLog(records);
    input.ownCall = "R<3>&A";
    input.logFile = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0.adi"; // Велмора.adi in Windows-1251
    const std::string page = RenderContestPage(input);
    EXPECT_NE(page.find("<h1>R&lt;3&gt;&amp;A</h1>"), std::string::npos);
    EXPECT_NE(page.find(u8"<dd>Велмора.adi</dd>"), std::string::npos);
    // A control character in a name becomes U+FFFD instead of reaching the page.
    EXPECT_NE(page.find(u8"<td>Сергей\uFFFD</td>"), std::string::npos);
    EXPECT_NE(page.find("no &lt;CALL&gt; &amp; no &quot;date&quot;"), std::string::npos);
    // No raw markup from the log survives anywhere on the page, not only in the reason cell.
    EXPECT_EQ(page.find("<CALL>"), std::string::npos);
    EXPECT_EQ(page.find('\x01'), std::string::npos);
}

TEST(HtmlText, EscapesMarkupAndControlCharactersKeepingTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"UA3ABC 5NN \xD0\x9C\xD0\xBE", "UA3ABC 5NN \xD0\x9C\xD0\xBE"},
        {"<a href='x'>\"R&D\"</a>", "&lt;a href=&#39;x&#39;&gt;&quot;R&amp;D&quot;&lt;/a&gt;"},
        {"a\tb\r\nc", "a\tb\r\nc"},
        {std::string("x\0y\x01z\x7F", 6), "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {"&", "&amp;"},
    };
    for (const auto& [text, html] : cases) {
        EXPECT_EQ(stats::Html(text), html) << text;
    }
}

TEST(ContestPage, CabrilloClaimBesideComputedScore) {
    struct Case {
        const char* label;
        std::string claimed;
        int score;
        std::string expected;
    };
    // The difference is computed score minus claim: 46 - 40 gives +6, and 46 - 50 gives a true
    // minus sign and 4. With result -1 the page still shows 46, the Score line of the summary
    // text, and it agrees with the claim.
    const Case cases[] = {
        {"agrees", "46", 46, ">46</span><span class=\"verdict agrees\">agrees with the claim<"},
        {"above", "40", 46, ">46</span><span class=\"verdict differs\">+6 against the claim<"},
        {"below", "50", 46,
         ">46</span><span class=\"verdict differs\">&#8722;4 against the claim<"},
        {"none claimed", "", 46, "the log claims none"},
        {"no number", "lots", 46, "cannot be compared"},
        {"after a report", "46", -1, ">46</span><span class=\"verdict agrees\">"},
    };
    for (const Case& c : cases) {
        PlayerRun input = SmallLog();
        input.kind = LogKind::kCabrillo;
        input.claimedScore = c.claimed;
        input.result = c.score;
        const std::string page = RenderContestPage(input);
        EXPECT_NE(page.find(c.expected), std::string::npos) << c.label;
        EXPECT_NE(page.find("<dd>Cabrillo</dd>"), std::string::npos) << c.label;
    }
}

TEST(ContestPage, SummaryOfAnotherShapeShownAsItIs) {
    PlayerRun input = SmallLog();
    // Text that ReadSummary cannot read is shown escaped inside a pre block rather than dropped.
    input.summaryText = "Velmora <b>\r\n80m 4\r\n";
    const std::string page = RenderContestPage(input);
    EXPECT_NE(page.find("<pre class=\"raw\">Velmora &lt;b&gt;\r\n80m 4\r\n</pre>"),
              std::string::npos);
    // The grid still has the bands of the stored QSOs, in the order first seen.
    EXPECT_LT(page.find("title=\"MA on 80m"), page.find("title=\"MA on 160m"));
}

TEST(ContestSummary, ReadsTheModulesText) {
    struct Case {
        const char* label;
        std::string text;
        bool read;
        std::vector<std::string> bands;
    };
    // Every line must end in CR LF. The first line gives the title without its leading tab, and
    // the second gives the column names.
    const std::string head = "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n";
    const std::string tail = "Total\t 2\t 12\t 1\t 1\r\nScore\t 12\r\n";
    // Only the last Total and Score lines close the table, so an earlier Total row is a band. The
    // table expects a band label to keep everything before the last four cells, so "1\t6m" stays
    // whole. A missing line end, a short row, a word for a number or no Score line make the whole
    // read fail.
    const Case cases[] = {
        {"two bands",
         head + "160m\t 1\t 8\t 1\t 0\r\n80m\t 1\t 4\t 0\t 1\r\n" + tail,
         true,
         {"160m", "80m"}},
        {"no band", head + tail, true, {}},
        {"a band named Total", head + "Total\t 2\t 12\t 1\t 1\r\n" + tail, true, {"Total"}},
        {"a tab in a band name", head + "1\t6m\t 2\t 12\t 1\t 1\r\n" + tail, true, {"1\t6m"}},
        {"negative numbers", head + "x\t -1\t 0\t 0\t 0\r\n" + tail, true, {"x"}},
        {"a line end missing", head + tail.substr(0, tail.size() - 2), false, {}},
        {"a cell too few", head + "80m\t 1\t 4\t 0\r\n" + tail, false, {}},
        {"a word for a number", head + "80m\t 1\t four\t 0\t 1\r\n" + tail, false, {}},
        {"no score line", head + "Total\t 0\t 0\t 0\t 0\r\n", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        const SummaryTable table = ReadSummary(c.text);
        EXPECT_EQ(table.read, c.read) << c.label;
        if (!c.read) {
            continue;
        }
        std::vector<std::string> bands;
        for (const SummaryRow& row : table.bands) {
            bands.push_back(row.label);
            EXPECT_EQ(row.cells.size(), 4u) << c.label;
        }
        EXPECT_EQ(bands, c.bands) << c.label;
        EXPECT_EQ(table.title, "Velmora");
        EXPECT_EQ(table.columns, (std::vector<std::string>{"QSOs", "Points", "CW", "SSB"}));
        EXPECT_EQ(table.total.label, "Total") << c.label;
        EXPECT_EQ(table.score.cells, std::vector<std::string>{"12"}) << c.label;
    }
}

// The rounds of a log of accepted 80m QSOs at these times, as "HH:MM count"
// with "gap" where hours are left out.
std::string Rounds(const std::vector<COleDateTime>& times, ContestFigures* figures = nullptr) {
    // Every QSO is an accepted 80m CW QSO in MA, numbered from 1. An empty SummaryTable leaves the
    // bands to come from the QSOs. Each bar prints as month-day, start time, length in minutes and
    // count, with "gap " when hours before it were dropped.
    PlayerRun input;
    for (std::size_t i = 0; i < times.size(); ++i) {
        RecordAccount q = Qso(i + 1, "RA3AAA", 0, 0, "80m", "CW", "MA");
        q.time = times[i];
        input.tally.Add(q);
    }
    const ContestFigures f = WorkOutFigures(input, SummaryTable());
    std::string text;
    for (const RoundBar& bar : f.rounds) {
        char line[48];
        std::snprintf(line, sizeof line, "%s%02d-%02d %02d:%02d/%d %d", bar.afterGap ? "gap " : "",
                      bar.first.month, bar.first.day, bar.first.hour, bar.first.minute, bar.minutes,
                      bar.total);
        text += text.empty() ? line : std::string(", ") + line;
    }
    if (figures != nullptr) {
        *figures = f;
    }
    return text;
}

TEST(ContestRounds, OneBarPerRoundOfThePeriod) {
    const auto at = [](int day, int hour, int minute) {
        return OleTime(2024, 2, day, hour, minute, 0);
    };
    // Bars run from the first QSO's round to the last one's, 09:20 to 10:40, including empty ones.
    // Rounds starting at :40 last 19 minutes.
    EXPECT_EQ(Rounds({at(18, 9, 25), at(18, 10, 41)}),
              "02-18 09:20/20 1, 02-18 09:40/19 0, 02-18 10:00/20 0, 02-18 10:20/20 0, "
              "02-18 10:40/19 1");
    // Three empty hours stay in the chart, four are left out.
    ContestFigures f;
    // 09:40, then nine rounds for 10:00 to 12:59, then 13:00. Three empty hours therefore get bars
    // and no gap mark.
    Rounds({at(18, 9, 58), at(18, 13, 0)}, &f);
    ASSERT_EQ(f.rounds.size(), 1u + 9u + 1u);
    EXPECT_EQ(HourMinuteText(f.rounds.back().first), "13:00");
    for (const RoundBar& bar : f.rounds) {
        EXPECT_FALSE(bar.afterGap);
    }
    // Here the four empty hours 10 to 13 are dropped, and the 14:00 bar carries the gap mark.
    EXPECT_EQ(Rounds({at(18, 9, 5), at(18, 14, 5)}),
              "02-18 09:00/20 1, 02-18 09:20/20 0, 02-18 09:40/19 0, gap 02-18 14:00/20 1");
    // Across the end of February in a leap year.
    EXPECT_EQ(Rounds({at(29, 23, 50), OleTime(2024, 3, 1, 0, 10, 0)}),
              "02-29 23:40/19 1, 03-01 00:00/20 1");
    // Minute 59 is in no round, nor a time that rounds to it.
    const COleDateTime almost59(at(18, 9, 58).m_dt + 59.6 / 86400, COleDateTime::valid);
    EXPECT_EQ(Rounds({at(18, 9, 59), almost59, at(18, 10, 0)}, &f), "02-18 10:00/20 1");
    // Both 09:59 and 09:58:59.6 are counted outside any round.
    EXPECT_EQ(f.outsideRounds, 2);
    // An invalid time gives no bar and is counted as undated.
    EXPECT_EQ(Rounds({COleDateTime(0.0, COleDateTime::invalid)}, &f), "");
    EXPECT_EQ(f.undated, 1);
}

} // namespace
} // namespace stats::player

namespace stats::player {
namespace {

// A log with more records of one kind than the page shows: the count is the
// whole, the rows are the first ones, and the page says where the rest are.
TEST(ContestPage, ShowsTheFirstRecordsOfAKindAndSaysHowManyMore) {
    // The expectations take kKeptAtMost as 1000. The heading counts all 1,005 records with a
    // thousands separator, while rows stop at record 1000.
    const std::size_t many = RunTally::kKeptAtMost + 5;
    PlayerRun input = SmallLog({});
    for (std::size_t i = 1; i <= many; ++i) {
        input.tally.Add(Qso(i, "UA1EAA", 9, 5, "80m", "CW", "", RecordOutcome::kRefusedNoRegion));
    }
    EXPECT_EQ(input.tally.Kept().size(), RunTally::kKeptAtMost);
    const std::string account =
        Part(RenderContestPage(input), "<section id=\"account\">", "</section>");
    EXPECT_NE(account.find("<h3>Refused without a line (1,005)</h3>"), account.npos);
    EXPECT_NE(account.find("<tr><td class=\"n\">1000</td>"), account.npos);
    EXPECT_EQ(account.find("<tr><td class=\"n\">1001</td>"), account.npos);
    EXPECT_NE(account.find("&#8230; and 5 more not shown here: the first 1,000 are above, and "
                           "UA3VLM-player.txt lists every one."),
              account.npos);
}

// Repeats in a round are found whatever the order of the log, and listed in
// the order their first QSOs stand in it.
TEST(ContestPage, RepeatsOfALogOutOfOrder) {
    // RA9AA has SSB at 10:05 on 80m and 10:15 on 40m, one round. RA3AAA has CW at 09:05 and 09:10.
    // #6 differs in mode and #7 in round, so neither adds a repeat. RA9AA is listed first because
    // its first QSO is record 1.
    const PlayerRun input = SmallLog({
        Qso(1, "RA9AA", 10, 5, "80m", "SSB", "CB"), Qso(2, "RA3AAA", 9, 5, "80m", "CW", "MA"),
        Qso(3, "RA1AAA", 9, 12, "80m", "CW", "SP"), Qso(4, "RA9AA", 10, 15, "40m", "SSB", "CB"),
        Qso(5, "RA3AAA", 9, 10, "160m", "CW", "MA"),
        Qso(6, "RA3AAA", 9, 19, "160m", "SSB", "MA"), // another mode
        Qso(7, "RA1AAA", 9, 20, "80m", "CW", "SP"),   // another round
    });
    const ContestFigures f = WorkOutFigures(input, ReadSummary(input.summaryText));
    ASSERT_EQ(f.repeats.size(), 2u);
    EXPECT_EQ(f.repeats[0].call, "RA9AA");
    EXPECT_EQ(HourMinuteText(f.repeats[0].round.first), "10:00");
    EXPECT_EQ(f.repeats[1].call, "RA3AAA");
    ASSERT_EQ(f.repeats[1].qsos.size(), 2u);
    EXPECT_EQ(f.repeats[1].qsos[0].number, 2u);
    // The band of a listed QSO is an index into f.bands, not a name.
    EXPECT_EQ(f.bands[f.repeats[1].qsos[1].band], "160m");
}

} // namespace
} // namespace stats::player
