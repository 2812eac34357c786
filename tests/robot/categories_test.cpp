// A log's category read into one of the contest's five (the dialog's spelling
// or the starting one, case and blanks ignored, MULTI-OP), a checklog, or the
// other categories as written; a log of another contest; a log whose QSOs
// contradict its declared mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/html/html_escape.h"
#include "host/logs/cp1251.h"
#include "host/robot/check/cross_check.h"
#include "host/robot/check/rules_file.h"
#include "host/robot/outputs/check_outputs.h"
#include "host/robot/store/acknowledgement.h"
#include "host/robot/store/log_store.h"
#include "rules/categories.h"
#include "tests/support/temp_dir.h"

namespace stats::robot {
namespace {

std::string CabrilloLog(const std::string& call, const std::string& header,
                        const std::vector<std::string>& qsos = {}) {
    std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: " + call + "\r\n" + header;
    for (const std::string& qso : qsos) {
        text += qso + "\r\n";
    }
    return text + "END-OF-LOG:\r\n";
}

std::string KeyOf(int index) {
    return index == kOtherCategory ? std::string("other")
                                   : std::string(ContestCategories()[index].key);
}

TEST(Categories, HeaderReadIntoTheContestsCategoryOrTheOthers) {
    struct Case {
        const char* header; // UTF-8, as the robot reads every log
        const char* key;    // a category's key, "other" or "checklog"
        const char* shown;  // the category as the results show it
    };
    const Case cases[] = {
        // The dialog's spelling, and the starting one with the second А.
        {"CATEGORY: ИНДИВИДУЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ\r\n", "individual-1",
         "ИНДИВИДУЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ"},
        {"CATEGORY: ИНДИВИДУАЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ\r\n", "individual-1",
         "ИНДИВИДУЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ"},
        {"CATEGORY: ИНДИВИДУАЛЬНАЯ ВТОРАЯ КАТЕГОРИЯ\r\n", "individual-2",
         "ИНДИВИДУЛЬНАЯ ВТОРАЯ КАТЕГОРИЯ"},
        // Case and blanks ignored, Ё as Е.
        {"CATEGORY:  индивидуальная   Третья категория \r\n", "individual-3",
         "ИНДИВИДУЛЬНАЯ ТРЕТЬЯ КАТЕГОРИЯ"},
        {"CATEGORY: ИндивидуЛьная\tчетвёртая категория\r\n", "individual-4",
         "ИНДИВИДУЛЬНАЯ ЧЕТВЕРТАЯ КАТЕГОРИЯ"},
        {"CATEGORY: Коллективная\r\n", "collective", "КОЛЛЕКТИВНАЯ"},
        {"CATEGORY: КОЛЛЕКТИВНАЯ\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n", "collective",
         "КОЛЛЕКТИВНАЯ"},
        // Cabrillo 3.0's multi-operator station is the collective one.
        {"CATEGORY-OPERATOR: MULTI-OP\r\nCATEGORY-MODE: MIXED\r\n", "collective", "КОЛЛЕКТИВНАЯ"},
        {"CATEGORY-OPERATOR: multi-op\r\n", "collective", "КОЛЛЕКТИВНАЯ"},
        // Checklogs, either way.
        {"CATEGORY: CHECKLOG\r\n", "checklog", "CHECKLOG"},
        {"CATEGORY-OPERATOR: Checklog\r\n", "checklog", "Checklog"},
        // Anything else is shown as written.
        {"CATEGORY: SINGLE-OP 40M LOW SSB\r\n", "other", "SINGLE-OP 40M LOW SSB"},
        {"CATEGORY: ИНДИВИДУАЛЬНАЯ ПЯТАЯ КАТЕГОРИЯ\r\n", "other", "ИНДИВИДУАЛЬНАЯ ПЯТАЯ КАТЕГОРИЯ"},
        {"CATEGORY: ИНДИВИДУАЛЬНАЯ\r\n", "other", "ИНДИВИДУАЛЬНАЯ"},
        {"CATEGORY: КОЛЛЕКТИВНАЯ ☺\r\n", "other", "КОЛЛЕКТИВНАЯ ☺"},
        {"CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: 40M\r\n", "other", "SINGLE-OP 40M"},
        {"CATEGORY: <script>&\"'\r\n", "other", "<script>&\"'"},
        {"", "other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string text = CabrilloLog("UA3AAA", c.header);
        // The check's reader and the acknowledgement's read it alike.
        const SubmittedLog read = ReadLogForCheck(text);
        const Acknowledgement ack = Acknowledge(text, "log.cbr");
        ASSERT_FALSE(ack.Refused()) << ack.refusal;
        EXPECT_EQ(ack.categoryIndex, read.categoryIndex);
        EXPECT_EQ(ack.checklog, read.checklog);
        EXPECT_EQ(ack.category, read.category);

        LogResult result = CrossCheck({read}, CheckRules{})[0];
        EXPECT_EQ(RankingSection(result), c.key);
        EXPECT_EQ(CategoryShown(result), c.shown);
        EXPECT_EQ(read.checklog ? std::string("checklog") : KeyOf(read.categoryIndex),
                  std::string(c.key));
        // The acknowledgement says where the log goes.
        const std::string note = CategoryNote(ack);
        if (std::string(c.key) == "other") {
            EXPECT_NE(note.find("other categories"), std::string::npos) << note;
        } else if (std::string(c.key) == "checklog") {
            EXPECT_NE(note.find("checklog"), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "Category: " + std::string(c.shown) + ".");
        }
    }
}

TEST(Categories, ModulesOwnLogInWindows1251IsRead) {
    // The module writes CATEGORY: in the host's code page; the store decodes it.
    const std::string name(ContestCategories()[3].alsoName);
    const std::string bytes = "START-OF-LOG: 2.0\r\nCALLSIGN: UA3AAA\r\nCATEGORY: " + name +
                              "\r\nCONTEST: VELMORA\r\nEND-OF-LOG:\r\n";
    const Acknowledgement ack = Acknowledge(bytes, "log.cbr");
    EXPECT_EQ(KeyOf(ack.categoryIndex), "individual-4");
    EXPECT_EQ(ack.category, logs::Utf8FromCp1251(name));
    EXPECT_FALSE(ack.otherContest);
    EXPECT_EQ(ContestWarning(ack), "");
}

const std::vector<std::string> kPairA = {
    "QSO: 7010 CW 2025-06-11 1200 UA3AAA 599 00001 RA3BBB 599 00002"};
const std::vector<std::string> kPairB = {
    "QSO: 7010 CW 2025-06-11 1200 RA3BBB 599 00002 UA3AAA 599 00001"};

TEST(Categories, ChecklogConfirmsOthersButIsNeverRanked) {
    const std::vector<SubmittedLog> logs = {
        ReadLogForCheck(CabrilloLog("UA3AAA", "CATEGORY: КОЛЛЕКТИВНАЯ\r\n", kPairA)),
        ReadLogForCheck(CabrilloLog("RA3BBB", "CATEGORY: CHECKLOG\r\n", kPairB))};
    const std::vector<LogResult> results = CrossCheck(logs, CheckRules{});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].confirmed, 1u); // the checklog's line confirms it
    EXPECT_EQ(RankingSection(results[0]), "collective");
    EXPECT_EQ(RankingSection(results[1]), kChecklogSection);
    EXPECT_NE(RankingRemarks(results[1]).find("checklog"), std::string::npos);
}

TEST(Categories, AnotherContestsLogIsWarnedAndRankedAmongOthers) {
    const std::string text =
        CabrilloLog("UA3AAA", "CATEGORY: КОЛЛЕКТИВНАЯ\r\nCONTEST: CQ-WW-CW\r\n", kPairA);
    const Acknowledgement ack = Acknowledge(text, "log.cbr");
    EXPECT_FALSE(ack.Refused()); // stored, with a warning
    EXPECT_TRUE(ack.otherContest);
    EXPECT_NE(ContestWarning(ack).find("CQ-WW-CW"), std::string::npos);
    EXPECT_NE(CategoryNote(ack).find("other categories"), std::string::npos);

    const SubmittedLog log = ReadLogForCheck(text);
    const LogResult result = CrossCheck({log}, CheckRules{})[0];
    EXPECT_EQ(RankingSection(result), kOtherSection);
    EXPECT_NE(RankingRemarks(result).find("CONTEST: CQ-WW-CW"), std::string::npos);

    // The committee's rules name the contest; case ignored.
    const CheckRules rules = ParseRules("contest = cq-ww-cw\n");
    EXPECT_EQ(RankingSection(CrossCheck({log}, rules)[0]), "collective");
    EXPECT_FALSE(Acknowledge(text, "log.cbr", rules.contest).otherContest);
    EXPECT_EQ(ParseRules(RulesText(rules)).contest, "cq-ww-cw");
    EXPECT_THROW(ParseRules("contest =\n"), RulesError);

    // The store acknowledges by the rules it is given, when stored and read again.
    testing::ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    EXPECT_FALSE(store.Add(text, "log.cbr", rules.contest).otherContest);
    EXPECT_FALSE(store.Latest("UA3AAA", rules.contest)->otherContest);
    EXPECT_TRUE(store.Latest("UA3AAA")->otherContest);

    // The module's own name in any case, or none at all, is this contest.
    for (const char* contest : {"CONTEST: velmora \r\n", "CONTEST: VELMORA\r\n", ""}) {
        const std::string header = "CATEGORY: КОЛЛЕКТИВНАЯ\r\n" + std::string(contest);
        EXPECT_FALSE(Acknowledge(CabrilloLog("UA3AAA", header), "log.cbr").otherContest) << contest;
        EXPECT_EQ(
            RankingSection(CrossCheck({ReadLogForCheck(CabrilloLog("UA3AAA", header))}, {})[0]),
            "collective");
    }
}

TEST(Categories, QsosContradictingTheDeclaredModeAreRemarked) {
    const std::vector<std::string> qsos = {
        "QSO: 7010 CW 2025-06-11 1200 UA3AAA 599 00001 RA3BBB 599 00002",
        "QSO: 7060 PH 2025-06-11 1201 UA3AAA 59 00001 RA3CCC 59 00003",
        "QSO: 7040 DG 2025-06-11 1202 UA3AAA 599 00001 RA3DDD 599 00004",
        "QSO: 7061 PH 2025-06-11 1203 UA3AAA 59 00001 RA3EEE 59 00005",
    };
    struct Case {
        const char* mode;
        const char* remark; // empty: none
    };
    const Case cases[] = {
        {"CW", "CATEGORY-MODE: CW declared, but 3 QSO lines in other modes (PH 2, DG 1)"},
        {"SSB", "CATEGORY-MODE: SSB declared, but 2 QSO lines in other modes (CW 1, DG 1)"},
        {"MIXED", ""},
    };
    for (const Case& c : cases) {
        const std::string header =
            "CATEGORY: КОЛЛЕКТИВНАЯ\r\nCATEGORY-MODE: " + std::string(c.mode) + "\r\n";
        const LogResult result =
            CrossCheck({ReadLogForCheck(CabrilloLog("UA3AAA", header, qsos))}, {})[0];
        EXPECT_EQ(RankingRemarks(result), c.remark) << c.mode;
        EXPECT_EQ(RankingSection(result), "collective") << c.mode; // flagged, still ranked
        // On the page in the reader's language; English as results.csv words it.
        const std::vector<ResultRow> rows = ResultRows({result});
        const std::string en = ResultsPage(rows, "", Lang::kEn, PageLinks::kFiles);
        EXPECT_NE(en.find(c.remark), std::string::npos) << c.mode;
        if (*c.remark != 0) {
            EXPECT_NE(ResultsPage(rows, "", Lang::kRu, PageLinks::kFiles)
                          .find("заявлен CATEGORY-MODE: " + std::string(c.mode) + ", а другими "),
                      std::string::npos)
                << c.mode;
        }
    }
}

// A contest with a log in each of the five categories (spelled several ways),
// two among the other categories (a category of its own, another contest's
// collective log) and a checklog.
std::vector<LogResult> EveryTable() {
    const char* headers[][2] = {
        {"RA1AAA", "CATEGORY: КОЛЛЕКТИВНАЯ\r\n"},
        {"RA2BBB", "CATEGORY: ИНДИВИДУЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ\r\n"},
        {"RA3CCC", "CATEGORY: ИНДИВИДУАЛЬНАЯ ВТОРАЯ КАТЕГОРИЯ\r\n"},
        {"RA4DDD", "CATEGORY: индивидуальная третья категория\r\n"},
        {"RA5EEE", "CATEGORY: ИНДИВИДУЛЬНАЯ ЧЕТВЕРТАЯ КАТЕГОРИЯ\r\n"},
        {"RA6FFF", "CATEGORY: SINGLE-OP ALL LOW\r\n"},
        {"RA7GGG", "CATEGORY: КОЛЛЕКТИВНАЯ\r\nCONTEST: CQ-WW-CW\r\n"},
        {"RA8HHH", "CATEGORY: CHECKLOG\r\n"},
    };
    std::vector<SubmittedLog> logs;
    for (const auto& [call, header] : headers) {
        logs.push_back(ReadLogForCheck(CabrilloLog(call, header)));
    }
    return CrossCheck(logs, CheckRules{});
}

TEST(Categories, ResultsInTheDialogsOrderThenOthersThenChecklogs) {
    const std::vector<ResultRow> rows = ResultRows(EveryTable());
    std::string order;
    for (const ResultRow& row : rows) {
        order += row.station + ":" + row.section + " ";
    }
    EXPECT_EQ(order, "RA2BBB:individual-1 RA3CCC:individual-2 RA4DDD:individual-3 "
                     "RA5EEE:individual-4 RA1AAA:collective RA6FFF:other RA7GGG:other "
                     "RA8HHH:checklog ");

    // results.csv: the contest's own names, the others as written, no checklog.
    const std::string csv = ResultsCsv(rows);
    EXPECT_NE(csv.find("\nRA4DDD,ИНДИВИДУЛЬНАЯ ТРЕТЬЯ КАТЕГОРИЯ,0,0,0,,0,\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\nRA6FFF,SINGLE-OP ALL LOW,0,0,0,,0,\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nRA7GGG,КОЛЛЕКТИВНАЯ,0,0,0,,0,CONTEST: CQ-WW-CW is another contest: "
                       "ranked among other categories\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("RA8HHH"), std::string::npos) << csv;

    // The page: a table a category, the checklog listed without a place.
    for (const Lang lang : {Lang::kRu, Lang::kEn}) {
        const std::string page = ResultsPage(rows, "", lang, PageLinks::kFiles);
        EXPECT_NE(page.find(MessageText(lang, Msg::kOtherCategories)), std::string::npos);
        EXPECT_NE(page.find(MessageText(lang, Msg::kChecklogs)), std::string::npos);
        EXPECT_NE(page.find("ubn/RA8HHH.html"), std::string::npos);
        const std::size_t checklogs = page.find(MessageText(lang, Msg::kChecklogs));
        EXPECT_EQ(page.find(">1<", checklogs), std::string::npos) << "a checklog has no place";
        std::size_t sections = 0;
        for (std::size_t at = page.find("<section"); at != std::string::npos;
             at = page.find("<section", at + 1)) {
            ++sections;
        }
        EXPECT_EQ(sections, 7u); // five categories, the other ones, the checklogs
        // The remarks in the reader's language.
        EXPECT_NE(page.find(lang == Lang::kRu ? "CONTEST: CQ-WW-CW — другое соревнование"
                                              : "CONTEST: CQ-WW-CW is another contest"),
                  std::string::npos);
        EXPECT_NE(page.find(Html(MessageText(lang, Msg::kRemarkChecklog))), std::string::npos);
    }
}

TEST(Categories, StoreKeepsTheTableAndRemarksOfEachRow) {
    testing::ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    Publication publication;
    publication.results = ResultRows(EveryTable());
    store.Publish(publication);
    const std::optional<Publication> published = store.Published();
    ASSERT_TRUE(published.has_value());
    ASSERT_EQ(published->results.size(), publication.results.size());
    for (std::size_t i = 0; i < publication.results.size(); ++i) {
        EXPECT_EQ(published->results[i].section, publication.results[i].section);
        EXPECT_EQ(published->results[i].remarks, publication.results[i].remarks);
        EXPECT_EQ(published->results[i].category, publication.results[i].category);
    }
}

} // namespace
} // namespace stats::robot
