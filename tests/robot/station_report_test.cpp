// A station's report as the store keeps it: its rows read back to the same
// report, whatever its texts hold, and rendered alike from either.
#include <gtest/gtest.h>

#include <string>

#include "host/robot/outputs/check_outputs.h"

namespace stats::robot {
namespace {

// Builds one report that exercises every encoding hazard at once. The category holds a real tab, a
// real newline, a backslash and the two characters backslash-t, so escaping a tab as backslash-t
// only reads back correctly if backslashes are escaped too. It also has an empty claimed text, a
// negative score, a line text with markup, quotes and a trailing CR, and evidence with an empty
// time and a lone backslash.
StationReport Awkward() {
    StationReport report;
    report.call = "UA3AAA/P";
    report.category = "tab\there, line\nbreak, back\\slash \\t";
    report.claimed = "";
    report.qsos = 12;
    report.xQsos = 1;
    report.confirmed = 7;
    report.credited = 9;
    report.score = -3;
    report.penalty = 4;
    report.byVerdict = {{"NIL", 2}, {"OK", 7}};
    // The second entry's 1440 is read back as offsetMinutes in the round-trip test. The first
    // entry's -5 and 4 are the numbers the clock sentence in each language must show.
    report.clock = {{5, 8, -5, 4}, {11, 13, 1440, 2}};
    report.clockCorrected = false;
    ReportLine nil;
    nil.line = 10;
    nil.text = "QSO: 3525 CW <&> \"'\r";
    nil.verdict = Verdict::kNil;
    nil.call = "R3BBB";
    nil.penalty = 1;
    nil.note = "read\tas";
    nil.evidence = {{"R3BBB", 24, "2024-02-18 0925", "QSO: near"}, {"R3BBB", 30, "", "\\"}};
    // The second line keeps the default text, note, penalty and evidence, so defaulted fields must
    // survive the rows too.
    ReportLine unique;
    unique.line = 13;
    unique.verdict = Verdict::kUnique;
    unique.credited = true;
    unique.call = "R9ZZZ";
    report.lines = {nil, unique};
    return report;
}

// Serializes the report, parses it back and compares the two. Reserializing the parsed copy must
// give the same bytes, which covers every field not checked one by one. The pages rendered from
// either copy must also match in both languages.
TEST(StationReport, RowsReadBackToTheSameReport) {
    const StationReport report = Awkward();
    const std::string rows = SerializeReport(report);
    const std::optional<StationReport> back = ParseReport(rows);
    // ASSERT stops the test before *back is used on an empty optional, and prints the rows that
    // failed to parse.
    ASSERT_TRUE(back.has_value()) << rows;
    EXPECT_EQ(SerializeReport(*back), rows);
    EXPECT_EQ(back->category, report.category);
    ASSERT_EQ(back->lines.size(), 2u);
    EXPECT_EQ(back->lines[0].text, report.lines[0].text);
    EXPECT_EQ(back->lines[0].verdict, Verdict::kNil);
    ASSERT_EQ(back->lines[0].evidence.size(), 2u);
    EXPECT_EQ(back->lines[0].evidence[1].text, "\\");
    EXPECT_TRUE(back->lines[1].credited);
    EXPECT_EQ(back->clock.at(1).offsetMinutes, 1440);
    EXPECT_FALSE(back->clockCorrected);
    for (Lang lang : {Lang::kRu, Lang::kEn}) {
        EXPECT_EQ(UbnReport(*back, lang), UbnReport(report, lang));
        EXPECT_EQ(StationPage(*back, lang, PageLinks::kWeb),
                  StationPage(report, lang, PageLinks::kWeb));
    }
}

// Each text must be refused: an empty text, an HTML page, text whose first row is a line row, and
// a report row of only three tab-separated fields.
TEST(StationReport, WhatIsNoReportIsRefused) {
    for (const char* text : {"", "<html>old page</html>", "line\t1\tOK", "report\tonly\tthree"}) {
        EXPECT_FALSE(ParseReport(text).has_value()) << text;
    }
}

// The same report in each language: its own words, the log's texts as they
// are, counts in the form their number wants.
TEST(StationReport, EachLanguageInItsOwnWords) {
    // The Russian report shows the category text as written. The English one names the contest's
    // category from section, which must also survive the rows.
    StationReport report = Awkward();
    report.category = "КОЛЛЕКТИВНАЯ";
    report.section = "collective";
    const std::string ru = UbnReport(report, Lang::kRu);
    const std::string en = UbnReport(report, Lang::kEn);
    // Counts take the form their number wants: 12 строк but 1 строка in Russian, 12 lines but 1
    // line in English.
    EXPECT_NE(ru.find("Итого: 12 строк QSO, 1 строка X-QSO"), std::string::npos) << ru;
    EXPECT_NE(en.find("Totals: 12 QSO lines, 1 X-QSO line"), std::string::npos) << en;
    EXPECT_NE(ru.find("Категория: КОЛЛЕКТИВНАЯ\n"), std::string::npos) << ru;
    EXPECT_NE(en.find("Category: Collective\n"), std::string::npos) << "the contest's own, named";
    EXPECT_EQ(ParseReport(SerializeReport(report))->section, "collective");
    // The clock sentence takes the first clock entry, where an offset of -5 reads as 5 minutes
    // behind and 4 is its partner lines. clockCorrected being false gives "not corrected".
    EXPECT_NE(ru.find("на 5 минут, что показано 4 строками партнёров; не исправлено"),
              std::string::npos)
        << ru;
    EXPECT_NE(en.find("5 minutes behind its partners', shown by 4 partner lines; not corrected"),
              std::string::npos)
        << en;
    for (const std::string& text : {ru, en}) {
        // The text report is plain text, so the line's <&> appears unescaped in both languages,
        // and verdict codes are not translated.
        EXPECT_NE(text.find("QSO: 3525 CW <&>"), std::string::npos) << "as submitted";
        EXPECT_NE(text.find("NIL"), std::string::npos) << "verdict codes stay";
    }
    // The page's link to the other language uses the call in its address form, with "/" written as
    // "_".
    EXPECT_NE(
        StationPage(report, Lang::kRu, PageLinks::kWeb).find("href=\"/ubn/UA3AAA_P?lang=en\""),
        std::string::npos);
    EXPECT_EQ(StationPage(report, Lang::kRu, PageLinks::kFiles).find("?lang="), std::string::npos)
        << "the files are in one language";
}

} // namespace
} // namespace stats::robot
