/*
 * Tests reading a log from bytes and from a file. ReadLog finds the encoding, gives an InputLog
 * with the own call and one entry per record, and throws LogError carrying a LogProblem for bytes
 * that are no log. LogReader::Open streams a file, answering Header before the records and giving
 * one entry per Next call, and throws for paths it cannot read. Files are written and opened by
 * bare names while a ScopedTempDir lives.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/logs/log_input.h"
#include "host/logs/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace stats::logs {
namespace {

using testing::Visible;

const std::string kAdifName = "<CALL:5>RA3AB<QSO_DATE:8>20240218<TIME_ON:4>0905<BAND:3>80m"
                              "<MODE:2>CW<STATION_CALLSIGN:6>UA3VLM<NAME:";

// UTF-16 of an ASCII-and-Cyrillic UTF-8 text, with its byte-order mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    // The byte-order mark comes first because it is what tells UTF-16 apart here: the
    // FilesThatAreNoLog case of UTF-16 without a mark is read as binary data.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0) { // two-byte sequences are all this test needs
            // A lead byte of 0xC0 or more and the next byte make one code unit from their low five
            // and six bits. For example D0 9E gives (0x10 << 6) | 0x1E = 0x41E. Bytes below 0x80
            // pass as they are.
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        }
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// The name as the page shows it (UTF-8) and as the host gets the call and
// the mode (Windows-1251), whatever encoding the log came in.
TEST(LogInput, Encodings) {
    struct Case {
        const char* label;
        std::string bytes;
        const char* encoding;
        std::string name;
    };
    const std::string olga = "\xD0\x9E\xD0\xBB\xD1\x8C\xD0\xB3\xD0\xB0"; // Ольга in UTF-8
    const std::string adif = kAdifName + "10>" + olga + "<EOR>";
    const std::string cabrillo = "START-OF-LOG: 3.0\r\nCALLSIGN: UA3VLM\r\nNAME: " + olga +
                                 "\r\nQSO: 3575 CW 2024-02-18 0900 UA3VLM 599 00001 RK0QFS 599 "
                                 "00009\r\nEND-OF-LOG:\r\n";
    // The ten-byte UTF-8 name and the five-byte Windows-1251 one must both come out as the same
    // UTF-8 text. A lone 0xE9 is no valid UTF-8, so that log is taken as Windows-1251 and the byte
    // turns into a two-byte UTF-8 letter. A declared length of 5 over ten UTF-8 bytes still yields
    // the whole name, and the Cabrillo record carries no name.
    const Case cases[] = {
        {"UTF-8 without a mark", adif, "UTF-8", olga},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + adif, "UTF-8", olga},
        {"Windows-1251", kAdifName + "5>\xCE\xEB\xFC\xE3\xE0<EOR>", "Windows-1251", olga},
        {"ASCII", kAdifName + "4>Olga<EOR>", "Windows-1251", "Olga"},
        {"bytes that are no UTF-8 are Windows-1251", kAdifName + "3>R\xE9s<EOR>", "Windows-1251",
         "R\xD0\xB9s"},
        // A length in characters, as some programs count UTF-8 texts.
        {"UTF-8 with a length in characters", kAdifName + "5>" + olga + "<EOR>", "UTF-8", olga},
        {"UTF-16LE", Utf16(adif, false), "UTF-16LE", olga},
        {"UTF-16BE", Utf16(adif, true), "UTF-16BE", olga},
        {"UTF-16LE Cabrillo", Utf16(cabrillo, false), "UTF-16LE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InputLog log;
        ASSERT_NO_THROW(log = ReadLog(c.bytes));
        EXPECT_EQ(log.encoding, c.encoding);
        EXPECT_EQ(log.ownCall, "UA3VLM");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_TRUE(log.entries[0].playable) << log.entries[0].record.reason;
        EXPECT_EQ(Visible(log.entries[0].record.name), Visible(c.name));
        EXPECT_EQ(log.entries[0].qso.mode, "CW");
    }
}

TEST(LogInput, HostTextsInWindows1251WithReplacementsCounted) {
    // RA3AB with a Cyrillic А (Windows-1251 holds it) and a Chinese 中 (it does not).
    const std::string call = "RA3\xD0\x90\xE4\xB8\xAD";
    const InputLog log = ReadLog("<CALL:" + std::to_string(call.size()) + ">" + call +
                                 "<QSO_DATE:8>20240218<TIME_ON:4>0905<BAND:3>80m<EOR>");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Visible(log.entries[0].qso.workedCall), Visible("RA3\xC0?"));
    EXPECT_EQ(log.entries[0].record.call, call);
    EXPECT_EQ(log.entries[0].record.replacedChars, 1u);
    std::size_t replaced = 0;
    // The three-byte character maps to 0xB9, while the two-byte one and the lone 0xFF, which
    // starts no UTF-8 sequence, each become '?', so replaced ends at 2.
    EXPECT_EQ(Cp1251FromUtf8("\xE2\x84\x96 \xC3\xA9 \xFF", replaced), "\xB9 ? ?");
    EXPECT_EQ(replaced, 2u);
}

// A file that is no log is named for what it is.
TEST(LogInput, FilesThatAreNoLog) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string message;
    };
    // A ZIP or PDF signature names that format, and control bytes or UTF-16 without a mark count
    // as binary data. Text of neither format names the test each format failed, and blank lines
    // alone read as ADIF holding no data.
    const Case cases[] = {
        {"empty", "", "this is an empty file, not a log"},
        {"ZIP", std::string("PK\x03\x04\x14\0\0\0", 8),
         "this is a ZIP archive (unpack the log "
         "first), not a log"},
        {"PDF", "%PDF-1.7\n", "this is a PDF document, not a log"},
        {"binary", std::string("\x01\x02\0\x03", 4), "this is binary data, not a log"},
        {"UTF-16 without a mark", std::string("<\0C\0A\0L\0L\0", 10),
         "this is binary data, not a log"},
        {"plain text", "Dear contest committee,\r\nhere is my log.\r\n",
         "text that is neither a Cabrillo log (no line begins with START-OF-LOG:) nor an ADIF "
         "file (no field tag begins it, and no <EOH> ends a header)"},
        {"blanks", "\r\n \r\n", "not an ADIF file: it holds no data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            ReadLog(c.bytes);
            ADD_FAILURE() << "read without an error";
        } catch (const LogError& error) {
            EXPECT_EQ(error.what(), c.message);
            EXPECT_EQ(error.problem(), LogProblem::kNotALog);
        }
    }
}

// Streaming: the reader gives the header before the records and holds one
// record at a time; what a file gives equals what its bytes give.
TEST(LogInput, FileReadsLikeItsBytes) {
    testing::ScopedTempDir dir;
    std::string bytes = "Made by hand\r\n<EOH>\r\n";
    // Each record is 84 bytes, so the file is 1680021 bytes with its 21-byte header; record.number
    // must still run from 1 to 20000 without a gap across the reads.
    for (int i = 0; i < 20000; ++i) { // more than the reader's chunks
        bytes += "<CALL:5>RA3AB<QSO_DATE:8>20240218<TIME_ON:4>0905<BAND:3>80m<OPERATOR:6>UA3VLM"
                 "<EOR>\r\n";
    }
    testing::WriteFileBytes("big.adi", bytes);
    const auto reader = LogReader::Open("big.adi");
    // The header holds no call, so the own call comes from the first record's OPERATOR, and it is
    // there before any Next.
    EXPECT_EQ(reader->Header().ownCall, "UA3VLM");
    std::size_t count = 0;
    LogEntry entry;
    while (reader->Next(entry)) {
        ++count;
        ASSERT_TRUE(entry.playable) << entry.record.reason;
        ASSERT_EQ(entry.record.number, count);
    }
    EXPECT_EQ(count, 20000u);
    EXPECT_TRUE(reader->Notes().empty());
    EXPECT_FALSE(reader->Next(entry));
}

TEST(LogInput, FilesThatCannotBeOpened) {
    testing::ScopedTempDir dir;
    ::mkdir("folder.adi", 0755);
    testing::WriteFileBytes("secret.adi", "<CALL:4>R3AB<EOR>");
    ::chmod("secret.adi", 0);
    struct Case {
        const char* path;
        LogProblem problem;
        const char* message;
    };
    // A missing folder on the path counts as kMissing, like a missing file, and each message
    // starts with the path as given.
    std::vector<Case> cases = {
        {"missing.adi", LogProblem::kMissing, "missing.adi: no such file"},
        {"missing/log.adi", LogProblem::kMissing, "missing/log.adi: no such file"},
        {"folder.adi", LogProblem::kDirectory, "folder.adi: a folder, not a log file"},
    };
    // The superuser reads any file.
    if (std::ifstream("secret.adi").fail()) {
        cases.push_back(
            {"secret.adi", LogProblem::kNoPermission, "secret.adi: no permission to read it"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            LogReader::Open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const LogError& error) {
            EXPECT_EQ(error.problem(), c.problem);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
} // namespace stats::logs
