// AddData0 and RemoveData0 through the real DLL, and the rejected-QSO file
// they leave, byte for byte.
#include "tests/wine/stats_dll.h"

namespace stats::testing {
namespace {

using QsoTest = DllTest;

// Every case plays against the same pass in table order, so a case can repeat an earlier one; the
// refused cases leave the lines that the check at the end compares whole.
TEST_F(QsoTest, AcceptsRefusesAndListsRefusals) {
    ASSERT_EQ(dll.Reset(0, "UA3AAA"), 1);
    // label names the case in failure output, edit changes a default HostQso, and want is the
    // answer AddData0 must give.
    struct Case {
        const char* label;
        void (*edit)(HostQso&);
        int want;
    };
    // clang-format off
    const Case cases[] = {
        {"CW", [](HostQso&) {}, 1},
        {"SSB", [](HostQso& q) { q.mode = "SSB"; q.workedCall = "RA3ABD"; }, 1},
        {"BPSK63", [](HostQso& q) { q.mode = "BPSK63"; q.workedCall = "RA3ABE"; }, 1},
        {"BPSK62", [](HostQso& q) { q.mode = "BPSK62"; q.workedCall = "RA3ABF"; }, 1},
        {"lower-case cw", [](HostQso& q) { q.mode = "cw"; }, 0},
        {"padded CW", [](HostQso& q) { q.mode = "CW "; }, 0},
        {"RTTY at 9:05:07", [](HostQso& q) { q.mode = "RTTY"; q.time = OleTime(2012, 9, 12, 9, 5, 7); }, 0},
        {"no received exchange", [](HostQso& q) { q.exchRcvd = ""; }, 0},
        {"no sent exchange", [](HostQso& q) { q.exchSent = ""; }, 0},
        {"UA2", [](HostQso& q) { q.countryPrefix = "UA2"; q.workedCall = "UA2FAA"; }, 1},
        {"UA9", [](HostQso& q) { q.countryPrefix = "UA9"; q.workedCall = "RZ9UA"; }, 1},
        {"foreign", [](HostQso& q) { q.countryPrefix = "DL"; q.workedCall = "DL1ABC"; }, 1},
        {"home call without a region", [](HostQso& q) { q.countryPrefix = "UA9"; q.workedCall = "UA9VAA"; q.band = "40m"; }, 0},
        {"the same QSO again", [](HostQso&) {}, 1},
        {"the same station later", [](HostQso& q) { q.time = OleTime(2012, 9, 12, 10, 25); }, 1},
        {"at midnight with no time", [](HostQso& q) { q.mode = "RTTY"; q.time = OleTime(2012, 9, 12); }, 0},
        {"invalid date-time", [](HostQso& q) { q.mode = "RTTY"; q.time.m_status = COleDateTime::invalid; }, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh QSO for each case, so edits never carry over from the case before.
        HostQso qso;
        c.edit(qso);
        EXPECT_EQ(dll.Add(qso), c.want) << c.label;
    }
    int result = 0;
    // 9 distinct records on 80m; 40m entered by the refused home call.
    const std::string summary = dll.Result(&result);
    // Nine cases answer 1, yet the 80m row must count 8 QSOs; the tab after the count keeps it
    // from matching a longer number.
    EXPECT_NE(summary.find("80m\t 8\t "), std::string::npos) << summary;
    EXPECT_NE(summary.find("40m\t 0\t 0\t 0\t 0\r\n"), std::string::npos) << summary;
    const std::string ubn = ReadFileBytes("UA3AAA-ubn.txt");
    // With STATS_UPDATE_EXPECTED=1 the expected file is first rewritten from this output, so the
    // comparison only guards runs without that variable.
    EXPECT_EQ(Visible(ubn), Visible(Expected("rejections-ubn.txt", ubn)));
}

TEST_F(QsoTest, RemoveTakesTheFirstMatchAndKeepsTheBand) {
    dll.Reset(0, "UA3AAA");
    HostQso first;
    first.rstRcvd = "559";
    HostQso second;
    second.time = OleTime(2012, 9, 12, 11, 0);
    dll.Add(first);
    dll.Add(second);
    HostQso removal;
    removal.time = OleTime(2001, 1, 1);
    removal.freqHz = 0;
    removal.exchRcvd = "";
    // An empty received exchange makes RemoveData0 answer 0 and take nothing: after the next,
    // successful removal, one of the two QSOs is still counted.
    EXPECT_EQ(dll.Remove(removal), 0);
    removal.exchRcvd = "9";
    // This removal differs from both stored QSOs in time and frequency, yet it answers 1 and takes
    // one of them.
    EXPECT_EQ(dll.Remove(removal), 1);
    // A check now finds nothing either way; the summary shows one QSO left.
    int result = 0;
    // One QSO is left: 1 QSO, 9 points, 1 CW and 0 SSB.
    EXPECT_NE(dll.Result(&result).find("80m\t 1\t 9\t 1\t 0\r\n"), std::string::npos);
    EXPECT_EQ(dll.Remove(removal), 1);
    EXPECT_EQ(dll.Remove(removal), 1); // nothing left to remove: still handled
    // Once emptied, the 80m row stays with zeros instead of vanishing.
    EXPECT_NE(dll.Result(&result).find("80m\t 0\t 0\t 0\t 0\r\n"), std::string::npos);
}

// The '/' of UA3AAA/P becomes '_' in the file name, while the file's header keeps the call as
// given.
TEST_F(QsoTest, ANewPassStartsItsFileAfreshAndAPortableCallNamesAFile) {
    dll.Reset(0, "UA3AAA/P");
    HostQso rtty;
    rtty.mode = "RTTY";
    dll.Add(rtty);
    EXPECT_NE(ReadFileBytes("UA3AAA_P-ubn.txt").find("No contest mode \r\n"), std::string::npos);
    dll.Reset(0, "UA3AAA/P");
    // The second ResetStats0 leaves only the header line and an empty line; the refusal from the
    // first pass is gone.
    EXPECT_EQ(ReadFileBytes("UA3AAA_P-ubn.txt"), "Kestrun TEST UBN file UA3AAA/P\r\n\r\n");
}

TEST_F(QsoTest, APassWithoutItsFileStillAnswers) {
    // A folder of the file's name: the file cannot be created.
    ASSERT_TRUE(CreateDirectoryA("UA3AAA-ubn.txt", nullptr));
    // ResetStats0 still answers 1, though the rejected-QSO file could not be created.
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    HostQso rtty;
    rtty.mode = "RTTY";
    EXPECT_EQ(dll.Add(rtty), 0);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    int result = 0;
    EXPECT_NE(dll.Result(&result).find("Score\t 9\r\n"), std::string::npos);
    // Refusals before any pass find no file and still answer 0.
    dll.Reload();
    EXPECT_EQ(dll.Add(rtty), 0);
}

} // namespace
} // namespace stats::testing
