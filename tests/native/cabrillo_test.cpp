/*
 * Checks the Cabrillo report: the mode codes, the fixed-width QSO line, the whole file written
 * from a station profile with its template file beside it, what a failed write leaves, and
 * collecting the QSO lines from a log. The file tests run in a fresh temporary folder through a
 * POSIX file system whose failReplace and failOpens flags force failures. They compare the written
 * bytes with expected files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/library/host_calls.h"
#include "report/cabrillo.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using testing::Visible;

TEST(Cabrillo, ModeCodes) {
    EXPECT_STREQ(CabrilloModeCode("CW"), "CW");
    EXPECT_STREQ(CabrilloModeCode("BPSK63"), "PM");
    EXPECT_STREQ(CabrilloModeCode("BPSK62"), "PM");
    EXPECT_STREQ(CabrilloModeCode("SSB"), "PH");
    EXPECT_STREQ(CabrilloModeCode("cw"), "??");
    EXPECT_STREQ(CabrilloModeCode(""), "??");
}

// The frequency is right-aligned in five columns and widens rather than being cut at six digits.
// The worked call is padded to 13 columns, and a 15-character call is kept whole, pushing the
// later fields right.
TEST(Cabrillo, QsoLineLayout) {
    const COleDateTime t = OleTime(2012, 2, 18, 9, 5, 40);
    struct Case {
        const char* label;
        std::uint32_t khz;
        const char* call;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        {"four digits", 3550, "RA3ABC", "QSO:  3550 CW 2012-02-18 0905 UA3AAA        599 00101  RA3ABC        599 00202\r\n"},
        {"five digits", 14025, "RA3ABC", "QSO: 14025 CW 2012-02-18 0905 UA3AAA        599 00101  RA3ABC        599 00202\r\n"},
        {"six digits", 144050, "RA3ABC", "QSO: 144050 CW 2012-02-18 0905 UA3AAA        599 00101  RA3ABC        599 00202\r\n"},
        {"empty call", 3550, "", "QSO:  3550 CW 2012-02-18 0905 UA3AAA        599 00101                599 00202\r\n"},
        {"15 characters", 3550, "RA3ABC/01234567", "QSO:  3550 CW 2012-02-18 0905 UA3AAA        599 00101  RA3ABC/01234567 599 00202\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(CabrilloQsoLine("UA3AAA", c.call, c.khz, "CW", t, "599", "00101", "599", "00202"),
                  c.want)
            << c.label;
    }
    // With an invalid date the date field is empty, leaving two spaces after the mode; short RSTs
    // pad to three columns and exchanges to six.
    EXPECT_EQ(CabrilloQsoLine("UA3AAA", "R1", 7000, "PM",
                              COleDateTime(t.m_dt, COleDateTime::invalid), "5", "1", "55", "2"),
              "QSO:  7000 PM  UA3AAA        5   1      R1            55  2\r\n");
}

StationProfile Profile() {
    StationProfile p;
    p.callsign = "UA3AAA";
    p.category = "CAT";
    p.name = "Ivan";
    // The address is already in header form: a CRLF followed by the keyword for the next line.
    p.address = "A\r\nADDRESS: B";
    p.operators = "UA3AAA";
    p.soapbox = "";
    p.fileBase = "UA3AAA";
    return p;
}

// The expected file of tests/expected/native/; STATS_UPDATE_EXPECTED=1 writes
// it from `actual` first (tools/update-expected.sh).
std::string Expected(const std::string& name, const std::string& actual) {
    const std::string path = std::string(STATS_EXPECTED_DIR) + "/" + name;
    const char* update = std::getenv("STATS_UPDATE_EXPECTED");
    // Only a value starting with '1' rewrites the file, and the comparison then reads back the
    // bytes just written and passes trivially.
    if (update != nullptr && update[0] == '1') {
        testing::WriteFileBytes(path, actual);
    }
    return testing::ReadFileBytes(path);
}

TEST(Cabrillo, FileIsHeaderTemplateLinesEnd) {
    testing::ScopedTempDir dir;
    testing::PosixFileSystem files;
    StationProfile p = Profile();
    p.cabrilloLines = {"QSO: one\r\n", "QSO: two\r\n"};
    // The template's last line has no CRLF; the expected file fixes how it joins the header and
    // the QSO lines.
    testing::WriteFileBytes("cabrillo.ini", "LOCATION: X\r\nNO-END");
    WriteCabrilloFile(p, -5, files);
    const std::string written = testing::ReadFileBytes("UA3AAA.cbr");
    EXPECT_EQ(Visible(written), Visible(Expected("header-template-lines.cbr", written)));
    // The write goes through a ".tmp" file, which must be gone afterwards.
    EXPECT_FALSE(testing::FileExists("UA3AAA.cbr.tmp"));
}

TEST(Cabrillo, MissingTemplateIsCreatedEmpty) {
    testing::ScopedTempDir dir;
    testing::PosixFileSystem files;
    WriteCabrilloFile(Profile(), -5, files);
    // A missing template is created as an empty file in the current folder.
    EXPECT_EQ(testing::ReadFileBytes("cabrillo.ini"), "");
    const std::string written = testing::ReadFileBytes("UA3AAA.cbr");
    EXPECT_EQ(Visible(written), Visible(Expected("header-only.cbr", written)));
}

TEST(Cabrillo, MissingTemplateIsCreatedAlsoWhenTheLogCannotBeOpened) {
    testing::ScopedTempDir dir;
    testing::PosixFileSystem files;
    StationProfile p = Profile();
    // A file base inside a folder that doesn't exist makes the log unwritable. The template is
    // still created, and no folder is.
    p.fileBase = "no-such-folder/UA3AAA";
    WriteCabrilloFile(p, -5, files);
    EXPECT_EQ(testing::ReadFileBytes("cabrillo.ini"), "");
    EXPECT_FALSE(testing::FileExists("no-such-folder"));
}

TEST(Cabrillo, AFailedWriteLeavesThePreviousFile) {
    testing::ScopedTempDir dir;
    testing::PosixFileSystem files;
    testing::WriteFileBytes("UA3AAA.cbr", "previous");
    // A failed replace keeps the old file and removes the temporary one; a failed open afterwards
    // also keeps the old file.
    files.failReplace = true;
    WriteCabrilloFile(Profile(), 1, files);
    EXPECT_EQ(testing::ReadFileBytes("UA3AAA.cbr"), "previous");
    EXPECT_FALSE(testing::FileExists("UA3AAA.cbr.tmp"));
    files.failReplace = false;
    files.failOpens = true;
    WriteCabrilloFile(Profile(), 1, files);
    EXPECT_EQ(testing::ReadFileBytes("UA3AAA.cbr"), "previous");
}

TEST(Cabrillo, CollectsOneLinePerQsoAfresh) {
    QsoLog log;
    QsoRecord r;
    r.call = "RA3ABC";
    r.mode = "SSB";
    r.freqKhz = 3650;
    r.time = OleTime(2012, 9, 12, 10, 5);
    r.rstSent = r.rstRcvd = "59";
    r.exchSent = "00101";
    r.exchRcvd = "00202";
    log.Add(r);
    StationProfile p = Profile();
    p.cabrilloLines = {"stale\r\n"};
    // This is called twice on a profile holding a stale line. Each call replaces the list, so one
    // QSO gives one line, with SSB as "PH" and the two-character RST padded to three columns.
    CollectCabrilloLines(p, log);
    CollectCabrilloLines(p, log);
    ASSERT_EQ(p.cabrilloLines.size(), 1u);
    EXPECT_EQ(p.cabrilloLines[0],
              "QSO:  3650 PH 2012-09-12 1005 UA3AAA        59  00101  RA3ABC        59  00202\r\n");
}

} // namespace
} // namespace stats
