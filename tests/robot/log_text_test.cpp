// Logs as they arrive by e-mail or from Windows programs: UTF-16 with a
// byte-order mark, the message's text before START-OF-LOG:, Windows-1251.
// Each is stored, read and checked as the player reads it.
#include <gtest/gtest.h>

#include <string>

#include "host/robot/outputs/check_command.h"
#include "host/robot/store/log_store.h"
#include "host/robot/store/log_text.h"
#include "tests/support/temp_dir.h"

namespace stats::robot {
namespace {

using stats::testing::ScopedTempDir;

// UTF-8 text of the Basic Multilingual Plane as UTF-16 LE after its mark.
std::string Utf16Le(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        unsigned code = lead;
        std::size_t size = 1;
        if (lead >= 0xE0) {
            code = ((lead & 0x0Fu) << 12) | ((utf8[at + 1] & 0x3Fu) << 6) | (utf8[at + 2] & 0x3Fu);
            size = 3;
        } else if (lead >= 0xC0) {
            code = ((lead & 0x1Fu) << 6) | (utf8[at + 1] & 0x3Fu);
            size = 2;
        }
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
        at += size;
    }
    return out;
}

// Two stations that worked each other twice; `extra` goes before END-OF-LOG:.
std::string Log(const std::string& own, const std::string& other, const std::string& sent,
                const std::string& rcvd, const std::string& extra = "") {
    return "START-OF-LOG: 3.0\r\nCALLSIGN: " + own + "\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n" +
           "NAME: \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\n" + // Cyrillic, in UTF-8
           "QSO: 3525 CW 2024-02-18 0900 " + own + " 599 " + sent + " " + other + " 599 " + rcvd +
           "\r\nQSO: 7025 CW 2024-02-18 0925 " + own + " 599 " + sent + " " + other + " 599 " +
           rcvd + "\r\n" + extra + "END-OF-LOG:\r\n";
}

TEST(SubmittedText, DecodedAsThePlayerReadsAFile) {
    const std::string utf8 = "START-OF-LOG: 3.0\nNAME: \xD0\x98\n";
    const struct {
        const char* label;
        std::string raw;
        std::string text;
    } cases[] = {
        {"UTF-8", utf8, utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, utf8},
        {"UTF-16 LE", Utf16Le(utf8), utf8},
        {"UTF-16 BE", "\xFE\xFF" + std::string("\0S\0T\0A\0R\0T\0\n", 12), "START\n"},
        {"Windows-1251", "NAME: \xC8\n", "NAME: \xD0\x98\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeLogText(c.raw).utf8, c.text) << c.label;
    }
}

TEST(SubmittedText, Utf16AndMailedLogsAreStoredAndChecked) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    // R3AAA's second line is not in R3BBB's log: it must be quoted as written.
    const std::string utf16 =
        Utf16Le(Log("R3AAA", "R3BBB", "00001", "00002",
                    "QSO: 3525 CW 2024-02-18 0930 R3AAA 599 00001 R3CCC 599 00003\r\n"));
    const std::string mailed = "From: r3bbb@example.org\r\nSubject: my log\r\n\r\nHello,\r\n"
                               "here is the log.\r\n\r\n" +
                               Log("R3BBB", "R3AAA", "00002", "00001") + "\r\n-- \r\n73!\r\n";
    const Acknowledgement a = store.Add(utf16, "r3aaa.cbr");
    const Acknowledgement b = store.Add(mailed, "mail.txt");
    ASSERT_FALSE(a.Refused()) << a.refusal;
    ASSERT_FALSE(b.Refused()) << b.refusal;
    EXPECT_EQ(a.qsoLines, 3u);
    EXPECT_EQ(b.qsoLines, 2u);
    EXPECT_TRUE(a.problems.empty());
    EXPECT_TRUE(b.problems.empty());
    EXPECT_EQ(store.Latest("R3AAA")->header.at(2).value, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD");

    const CheckedContest contest = CheckStore(store, CheckRules{});
    ASSERT_EQ(contest.results.size(), 2u);
    const LogResult& r3aaa = contest.results[0];
    const LogResult& r3bbb = contest.results[1];
    EXPECT_EQ(r3aaa.confirmed, 2u);
    EXPECT_EQ(r3aaa.credited, 3u) << "two confirmed and one unique call";
    EXPECT_EQ(r3bbb.confirmed, 2u);
    EXPECT_EQ(r3bbb.credited, 2u);
    EXPECT_EQ(r3bbb.score, b.computed);
    EXPECT_EQ(VerdictName(r3aaa.verdicts[2].verdict), std::string("UNIQUE"));
    // The mailed log's QSO lines keep their numbers in the file as sent.
    EXPECT_EQ(contest.logs[1].qsos[0].line, 11);

    ASSERT_NO_THROW(WriteAndPublish(contest, store, "out"));
    const std::string report =
        UbnReport(ParseReport(store.PublishedStation("R3AAA")->report).value(), Lang::kEn);
    EXPECT_NE(report.find("line 7: QSO: 3525 CW 2024-02-18 0930 R3AAA 599 00001 R3CCC 599 00003"),
              std::string::npos)
        << report;
}

} // namespace
} // namespace stats::robot
