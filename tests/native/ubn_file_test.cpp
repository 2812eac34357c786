/*
 * Checks the code that writes the rejection ("UBN") file: the date-and-time text of a rejected
 * QSO, the two-line header, the layout of one rejection line, and a UbnFile driven through a file
 * system. The formatting functions are tested alone. The last test then calls Open and
 * WriteRejection in turn and reads the file from disk between the calls, so the order of its steps
 * matters.
 */
#include <gtest/gtest.h>

#include "host/library/host_calls.h"
#include "log/ubn_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

// Only the date and hours-minutes appear, with no seconds: 13:08:38 gives 1308 and 00:00:01 gives
// 0000. A value at exactly midnight gives the date alone. Invalid and null values give empty text.
TEST(UbnFile, DateTimeTextFromTheValuesOwnFields) {
    EXPECT_EQ(RejectionDateTimeText(OleTime(2012, 9, 12, 13, 8, 38)), "2012-09-12 1308");
    EXPECT_EQ(RejectionDateTimeText(OleTime(2012, 9, 12, 9, 5, 7)), "2012-09-12 0905");
    EXPECT_EQ(RejectionDateTimeText(OleTime(2012, 9, 12)), "2012-09-12");
    EXPECT_EQ(RejectionDateTimeText(OleTime(2012, 9, 12, 0, 0, 1)), "2012-09-12 0000");
    // A day before the OLE scale's zero point still prints from its own year, month, day and hour
    // fields.
    EXPECT_EQ(RejectionDateTimeText(OleTime(1899, 12, 29, 6, 0, 0)), "1899-12-29 0600");
    // 41164.5 is a plain day count. The status flag, not the count, makes the text empty.
    EXPECT_EQ(RejectionDateTimeText(COleDateTime(41164.5, COleDateTime::invalid)), "");
    EXPECT_EQ(RejectionDateTimeText(COleDateTime(41164.5, COleDateTime::null)), "");
}

// The call is not cleaned for the header. A slash stays, and an empty call still leaves the blank
// before the two line ends.
TEST(UbnFile, HeaderKeepsTheCallAsPassed) {
    EXPECT_EQ(UbnHeader("UA3ABC/P"), "Kestrun TEST UBN file UA3ABC/P\n\n");
    EXPECT_EQ(UbnHeader(""), "Kestrun TEST UBN file \n\n");
}

// A null qsoTime counts as an empty text here, like the empty calls, reports and exchanges.
TEST(UbnFile, EmptyTextsLeaveTheirPlacesEmpty) {
    QsoReport q;
    q.qsoTime = COleDateTime(0, COleDateTime::null);
    q.mode = "CW";
    // Seven two-blank separators follow the mode when every later text is empty.
    EXPECT_EQ(RejectionLine(q, kReasonNoRxNumber),
              "QSO: 0  CW" + std::string(14, ' ') + "No RX number\n");
}

// Open truncates: the second Open with the same call leaves only the header. A slash in the call
// becomes an underscore in the file name. After a failed open, IsOpen is false and WriteRejection
// writes nothing.
TEST(UbnFile, EachPassStartsItsOwnFileAndLinesReachTheDiskAtOnce) {
    testing::ScopedTempDir dir;
    testing::PosixFileSystem files;
    UbnFile ubn;
    ubn.Open(files, "UA3AAA");
    QsoReport q;
    q.mode = "RTTY";
    q.qsoTime = OleTime(2012, 9, 12, 9, 5, 7);
    ubn.WriteRejection(q, kReasonNoContestMode);
    // Flushed: another reader sees the line while the stream is open.
    EXPECT_EQ(testing::ReadFileBytes("UA3AAA-ubn.txt"),
              "Kestrun TEST UBN file UA3AAA\n\nQSO: 0  RTTY  2012-09-12 0905" +
                  std::string(12, ' ') + " No contest mode \n");
    ubn.Open(files, "UA3AAA");
    EXPECT_EQ(testing::ReadFileBytes("UA3AAA-ubn.txt"), "Kestrun TEST UBN file UA3AAA\n\n");
    ubn.Open(files, "UA3ABC/P");
    EXPECT_TRUE(testing::FileExists("UA3ABC_P-ubn.txt"));
    files.failOpens = true;
    ubn.Open(files, "R1");
    EXPECT_FALSE(ubn.IsOpen());
    ubn.WriteRejection(q, kReasonNoContestMode); // dropped, no crash
}

} // namespace
} // namespace stats
