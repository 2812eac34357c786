// The outputs' texts where a participant's words meet CSV and HTML.
#include <gtest/gtest.h>

#include "host/robot/outputs/check_outputs.h"

namespace stats::robot {
namespace {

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
    const std::vector<ResultRow> rows = ResultRows({
        {"R3BBB", "<script>alert(1)</script>, \"A\"", 2, 0, 1, 1, "9<", 3, {}, {}},
        {"UA3AAA/P", "\xCE\xE4\xE8\xED", 5, 0, 5, 5, "30", 30, {}, {}}, // Windows-1251
    });
    const std::string page = ResultsPage(rows, PageLinks::kFiles);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;, &quot;A&quot;"), std::string::npos);
    EXPECT_NE(page.find("9&lt;"), std::string::npos);
    EXPECT_NE(page.find("\xD0\x9E\xD0\xB4\xD0\xB8\xD0\xBD"), std::string::npos) << "in UTF-8";
    EXPECT_NE(page.find("href=\"ubn/UA3AAA_P.html\""), std::string::npos);
    EXPECT_NE(ResultsPage(rows, PageLinks::kWeb).find("href=\"/ubn/UA3AAA_P\""), std::string::npos);
    EXPECT_EQ(ResultsCsv(rows), "station,category,qsos,confirmed,claimed,score\n"
                                "R3BBB,\"<script>alert(1)</script>, \"\"A\"\"\",2,1,9<,3\n"
                                "UA3AAA/P,\xCE\xE4\xE8\xED,5,5,30,30\n");
}

} // namespace
} // namespace stats::robot
