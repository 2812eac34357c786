/*
 * Tests how an ADIF record becomes the arguments sent to the host. Record builds one record from a
 * full sample QSO plus changes, and MapAdifRecord turns it into a LogEntry that Render prints as
 * one line or a not-played reason. MapQso gives a PlayedQso or throws MappingError naming the
 * record. The mode, country-prefix and own-call helpers are tested alone, and the bundled sample
 * log is mapped whole. Expected lines hold call, time, Hz, mode, both reports, both numbers,
 * prefix and band, with any frequency note after the band.
 */
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/ole_date_time.h"
#include "host/logs/country_prefix.h"
#include "host/logs/host_mode.h"
#include "host/logs/qso_mapping.h"
#include "tests/player/render_entry.h"
#include "tests/support/temp_dir.h"

namespace stats::logs {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
// Marks a field to drop from the record, unlike an empty value, which stays as a field of length
// 0.
const std::string kRemoved = "\x01(removed)";

// FREQ 3.5265 MHz lies in BAND 80m and DXCC 54 gives the prefix UA, so this QSO maps with no note;
// each case states only what it changes.
const Fields kWholeQso = {
    {"CALL", "RA3ABC"},      {"QSO_DATE", "20240218"}, {"TIME_ON", "0905"}, {"FREQ", "3.5265"},
    {"BAND", "80m"},         {"MODE", "CW"},           {"RST_SENT", "599"}, {"RST_RCVD", "579"},
    {"STX_STRING", "00012"}, {"SRX_STRING", "00345"},  {"DXCC", "54"},
};

// One ADIF record: the whole QSO with some fields changed, added or removed.
AdifRecord Record(const Fields& changes) {
    // A change overwrites each field of that name, or is appended after all the sample fields when
    // the name is new.
    Fields fields = kWholeQso;
    for (const auto& [name, value] : changes) {
        bool found = false;
        for (auto& field : fields) {
            if (field.first == name) {
                field.second = value;
                found = true;
            }
        }
        if (!found) {
            fields.emplace_back(name, value);
        }
    }
    std::string text;
    for (const auto& [name, value] : fields) {
        if (value != kRemoved) {
            // Each value is written with its byte length, so it may hold '<' or CRLF; with no
            // <EOH> the text is a single record, taken by at(0).
            text += "<" + name + ":" + std::to_string(value.size()) + ">" + value;
        }
    }
    return ReadAdif(text + "<EOR>").records.at(0);
}

// The exchange cases fix these rules. STX and SRX win over their _STRING fields. A text opening
// with a report of the mode's length, three digits for CW and two for SSB, gives up that report,
// which fills only a missing RST field. A text whose rest is no number, such as "599 A1", is kept
// whole. RTTY and a missing received exchange still map, left for the module to refuse.
TEST(QsoMapping, RecordsGiveTheHostArguments) {
    struct Case {
        const char* label;
        Fields changes;
        std::string expected;
    };
    // With BAND, FREQ is tried as MHz, kHz, then Hz inside that band, and a unit other than MHz
    // adds a note. A FREQ that fits in no unit, or is no number, becomes 0 with a note while BAND
    // stays. Without BAND, the first reading in any plan band picks the band. A band the plan
    // lacks takes FREQ as MHz unchecked, and no FREQ gives 0 with no note.
    const Case cases[] = {
        {"the whole QSO", {}, "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA|80m"},
        {"TIME_ON with seconds",
         {{"TIME_ON", "235959"}},
         "RA3ABC|2024-02-18 23:59:59|3526500|CW|599|579|00012|00345|UA|80m"},
        {"a leap day",
         {{"QSO_DATE", "20240229"}, {"TIME_ON", "0000"}},
         "RA3ABC|2024-02-29 00:00:00|3526500|CW|599|579|00012|00345|UA|80m"},
        {"SSB with its submode",
         {{"MODE", "SSB"}, {"SUBMODE", "LSB"}, {"RST_SENT", "59"}, {"RST_RCVD", "57"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|SSB|59|57|00012|00345|UA|80m"},
        {"ADIF 2's USB",
         {{"MODE", "USB"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|SSB|599|579|00012|00345|UA|80m"},
        {"ADIF 2's LSB",
         {{"MODE", "LSB"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|SSB|599|579|00012|00345|UA|80m"},
        {"PSK63",
         {{"MODE", "PSK"}, {"SUBMODE", "PSK63"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|BPSK63|599|579|00012|00345|UA|80m"},
        {"RTTY passes for the module to refuse",
         {{"MODE", "RTTY"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|RTTY|599|579|00012|00345|UA|80m"},
        {"STX when there is no STX_STRING",
         {{"STX_STRING", kRemoved}, {"STX", "12"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|12|00345|UA|80m"},
        {"STX before STX_STRING",
         {{"STX", "99"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|99|00345|UA|80m"},
        // TR4W and N1MM write the report and the number in one text.
        {"STX_STRING and SRX_STRING with a CW report",
         {{"STX_STRING", "599 343"}, {"SRX_STRING", "579  00345"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|343|00345|UA|80m"},
        {"the report from the text when RST_SENT is missing",
         {{"STX_STRING", "589 343"}, {"RST_SENT", kRemoved}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|589|579|343|00345|UA|80m"},
        {"a phone report has two digits",
         {{"MODE", "SSB"}, {"STX_STRING", "59 343"}, {"SRX_STRING", "599 345"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|SSB|599|579|343|599 345|UA|80m"},
        {"no number after the report",
         {{"STX_STRING", "599 A1"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|599 A1|00345|UA|80m"},
        {"SRX when there is no SRX_STRING",
         {{"SRX_STRING", kRemoved}, {"SRX", "345"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|345|UA|80m"},
        {"no exchange received: played, for the module to refuse",
         {{"SRX_STRING", kRemoved}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012||UA|80m"},
        {"no reports",
         {{"RST_SENT", kRemoved}, {"RST_RCVD", ""}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|||00012|00345|UA|80m"},
        {"a band in capitals",
         {{"BAND", "160M"}, {"FREQ", "1.8305"}},
         "RA3ABC|2024-02-18 09:05:00|1830500|CW|599|579|00012|00345|UA|160m"},
        {"Asiatic Russia",
         {{"DXCC", "15"}, {"CALL", "RZ9UA"}},
         "RZ9UA|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA9|80m"},
        {"Kaliningrad",
         {{"DXCC", "126"}, {"CALL", "UA2FAA"}},
         "UA2FAA|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA2|80m"},
        {"another country by DXCC",
         {{"DXCC", "230"}, {"CALL", "DL1ABC"}},
         "DL1ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345||80m"},
        {"DXCC decides over the callsign",
         {{"DXCC", "291"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345||80m"},
        {"no DXCC: a Russian callsign",
         {{"DXCC", kRemoved}, {"CALL", "R0FA"}},
         "R0FA|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA9|80m"},
        {"no DXCC: a foreign callsign",
         {{"DXCC", kRemoved}, {"CALL", "OK1ABC"}},
         "OK1ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345||80m"},
        {"fields it does not know",
         {{"NAME", "\xC8\xE2\xE0\xED"}, {"COMMENT", "<tnx>"}, {"APP_VESTRA_X", "1"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA|80m"},
        {"texts byte for byte",
         {{"CALL", "ra3abc/p"}, {"SRX_STRING", " 00345 "}, {"RST_RCVD", "\xEF\xFF"}},
         "ra3abc/p|2024-02-18 09:05:00|3526500|CW|599|\xEF\xFF|00012| 00345 |UA|80m"},

        // FREQ is MHz; a value that is not in the band is read as kHz, then Hz.
        {"the band of FREQ",
         {{"BAND", kRemoved}, {"FREQ", "7.0123456"}},
         "RA3ABC|2024-02-18 09:05:00|7012346|CW|599|579|00012|00345|UA|40m"},
        {"FREQ in kHz with BAND",
         {{"FREQ", "3526.5"}},
         "RA3ABC|2024-02-18 09:05:00|3526500|CW|599|579|00012|00345|UA|80m (FREQ \"3526.5\" "
         "read as kHz)"},
        {"FREQ in Hz with BAND",
         {{"BAND", "20m"}, {"FREQ", "14074000"}},
         "RA3ABC|2024-02-18 09:05:00|14074000|CW|599|579|00012|00345|UA|20m (FREQ \"14074000\" "
         "read as Hz)"},
        {"FREQ in kHz without BAND",
         {{"BAND", kRemoved}, {"FREQ", "1830.5"}},
         "RA3ABC|2024-02-18 09:05:00|1830500|CW|599|579|00012|00345|UA|160m (FREQ \"1830.5\" "
         "read as kHz)"},
        {"FREQ in Hz without BAND",
         {{"BAND", kRemoved}, {"FREQ", "7012345"}},
         "RA3ABC|2024-02-18 09:05:00|7012345|CW|599|579|00012|00345|UA|40m (FREQ \"7012345\" "
         "read as Hz)"},
        {"MHz first: 1296 is 23 cm, not 1.296 MHz",
         {{"BAND", kRemoved}, {"FREQ", "1296"}},
         "RA3ABC|2024-02-18 09:05:00|1296000000|CW|599|579|00012|00345|UA|23cm"},
        {"FREQ of another band: BAND stays, the frequency is 0",
         {{"FREQ", "7.0123"}},
         "RA3ABC|2024-02-18 09:05:00|0|CW|599|579|00012|00345|UA|80m (FREQ \"7.0123\" is not in "
         "80m as MHz, kHz or Hz: played with the frequency 0)"},
        {"FREQ that is no number, with BAND",
         {{"FREQ", "3,5265"}},
         "RA3ABC|2024-02-18 09:05:00|0|CW|599|579|00012|00345|UA|80m (FREQ \"3,5265\" is not in "
         "80m as MHz, kHz or Hz: played with the frequency 0)"},
        {"a band the plan does not know takes FREQ as MHz",
         {{"BAND", "11m"}, {"FREQ", "27.555"}},
         "RA3ABC|2024-02-18 09:05:00|27555000|CW|599|579|00012|00345|UA|11m"},
        {"no FREQ",
         {{"FREQ", kRemoved}},
         "RA3ABC|2024-02-18 09:05:00|0|CW|599|579|00012|00345|UA|80m"},

        // Records that cannot be played.
        {"no CALL", {{"CALL", kRemoved}}, "not played: no CALL"},
        {"an empty CALL", {{"CALL", ""}}, "not played: no CALL"},
        {"no CALL comes first", {{"CALL", ""}, {"QSO_DATE", kRemoved}}, "not played: no CALL"},
        {"no date", {{"QSO_DATE", kRemoved}}, "not played: no QSO_DATE"},
        {"an empty date", {{"QSO_DATE", ""}}, "not played: no QSO_DATE"},
        {"no time", {{"TIME_ON", kRemoved}}, "not played: no TIME_ON"},
        {"a date with dashes",
         {{"QSO_DATE", "2024-02-18"}},
         "not played: QSO_DATE \"2024-02-18\" is not a date YYYYMMDD"},
        {"no leap day in 2023",
         {{"QSO_DATE", "20230229"}},
         "not played: QSO_DATE \"20230229\" is not a date YYYYMMDD"},
        {"month 13",
         {{"QSO_DATE", "20241301"}},
         "not played: QSO_DATE \"20241301\" is not a date YYYYMMDD"},
        {"day 0",
         {{"QSO_DATE", "20240100"}},
         "not played: QSO_DATE \"20240100\" is not a date YYYYMMDD"},
        {"before 1900",
         {{"QSO_DATE", "18991231"}},
         "not played: QSO_DATE \"18991231\" is not a date YYYYMMDD"},
        {"minute 60",
         {{"TIME_ON", "0960"}},
         "not played: TIME_ON \"0960\" is not a time HHMM or HHMMSS"},
        {"hour 24",
         {{"TIME_ON", "2400"}},
         "not played: TIME_ON \"2400\" is not a time HHMM or HHMMSS"},
        {"three digits",
         {{"TIME_ON", "905"}},
         "not played: TIME_ON \"905\" is not a time HHMM or HHMMSS"},
        {"five digits",
         {{"TIME_ON", "09051"}},
         "not played: TIME_ON \"09051\" is not a time HHMM or HHMMSS"},
        {"letters",
         {{"TIME_ON", "0905ab"}},
         "not played: TIME_ON \"0905ab\" is not a time HHMM or HHMMSS"},
        {"neither BAND nor FREQ",
         {{"BAND", kRemoved}, {"FREQ", kRemoved}},
         "not played: neither BAND nor FREQ"},
        {"no BAND, FREQ in no band",
         {{"BAND", ""}, {"FREQ", "4.5"}},
         "not played: no BAND, and FREQ \"4.5\" lies in no band"},
    };
    // A date must be eight digits naming a real calendar day from 1900 on, and a time four or six
    // digits naming a real time of day. CALL is checked before QSO_DATE, so a record missing both
    // names only CALL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Render(MapAdifRecord(Record(c.changes))), c.expected);
    }
}

TEST(QsoMapping, AnEntryKnowsItsRecord) {
    // The record starts after "x<EOH>\r\n", 8 bytes, which gives place "offset 8". Its minute 60
    // makes it unplayable, yet number, call, time as written, band and name are all kept.
    const AdifLog log = ReadAdif("x<EOH>\r\n<CALL:4>R3AB<QSO_DATE:8>20240218<TIME_ON:4>0960"
                                 "<BAND:3>80m<NAME:4>Ivan<EOR>");
    const LogEntry entry = MapAdifRecord(log.records.at(0));
    EXPECT_FALSE(entry.playable);
    EXPECT_EQ(entry.record.number, 1u);
    EXPECT_EQ(entry.record.place, "offset 8");
    EXPECT_EQ(entry.record.call, "R3AB");
    EXPECT_EQ(entry.record.timeAsWritten, "20240218 0960");
    EXPECT_EQ(entry.record.band, "80m");
    EXPECT_EQ(entry.record.name, "Ivan");
    // The time holds the parsed value, and minute 60 leaves it not valid.
    EXPECT_NE(entry.record.time.GetStatus(), COleDateTime::valid);
}

// MapQso gives a playable record's arguments and names a record that is not.
TEST(QsoMapping, MapQsoNamesTheRecordItCannotPlay) {
    EXPECT_EQ(MapQso(Record({})).band, "80m");
    // The second record starts at offset 19, after the 17 bytes of the first record and a CRLF.
    // Its CALL of length 0 is empty, so MapQso throws.
    const AdifLog log = ReadAdif("<CALL:4>R3AB<EOR>\r\n<CALL:0><QSO_DATE:8>20240218<EOR>");
    try {
        MapQso(log.records.at(1));
        ADD_FAILURE() << "mapped";
    } catch (const MappingError& error) {
        EXPECT_STREQ(error.what(), "record 2 (offset 19): no CALL");
    }
}

TEST(QsoMapping, AdifHostModes) {
    struct Case {
        const char* mode;
        const char* submode;
        const char* host;
    };
    // CW, SSB and PSK are matched in any case. SSB sidebands and PCW give the bare mode, and PSK
    // takes its submode, with PSK63 and BPSK63 both becoming BPSK63; MFSK with FT4 gives FT4.
    // Other modes pass byte for byte, so "rtty" stays lower case and "CW " keeps its blank. The
    // ADIF 2 modes USB, LSB and PSK63 are turned like submodes.
    const Case cases[] = {
        {"CW", "", "CW"},
        {"cw", "", "CW"},
        {"CW", "PCW", "CW"},
        {"SSB", "", "SSB"},
        {"SSB", "USB", "SSB"},
        {"ssb", "LSB", "SSB"},
        {"PSK", "PSK63", "BPSK63"},
        {"psk", "bpsk63", "BPSK63"},
        {"PSK", "BPSK63", "BPSK63"},
        {"PSK", "PSK31", "PSK31"},
        {"PSK", "PSK63F", "PSK63F"},
        {"PSK", "", "PSK"},
        {"RTTY", "", "RTTY"},
        {"MFSK", "FT4", "FT4"},
        {"FT8", "", "FT8"},
        {"rtty", "", "rtty"},
        {"", "", ""},
        {"CW ", "", "CW "},
        // ADIF 2 wrote the sidebands and PSK63 as modes.
        {"USB", "", "SSB"},
        {"lsb", "", "SSB"},
        {"PSK63", "", "BPSK63"},
        {"AM", "", "AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdifHostMode(c.mode, c.submode), c.host) << c.mode << "/" << c.submode;
    }
}

TEST(QsoMapping, CountryPrefix) {
    struct Case {
        const char* dxcc; // nullptr: no DXCC field
        const char* call;
        const char* prefix;
    };
    // A DXCC field, when present, decides: 54, 054 and x54 all give UA, other numbers here give
    // UA9, UA2 or nothing, and an empty value falls back to the callsign. Without DXCC, a call led
    // by R, UA or UI counts as Russian: digit 8, 9 or 0 gives UA9, 2 followed by F or K gives UA2,
    // and other calls give UA. A slash suffix is ignored, while UJ, UR, UN, a foreign prefix
    // before a slash and a leading slash give nothing.
    const Case cases[] = {
        {"54", "DL1ABC", "UA"},
        {"054", "R3ABC", "UA"},
        {"15", "R3ABC", "UA9"},
        {"126", "R3ABC", "UA2"},
        {"230", "R3ABC", ""},
        {"0", "R3ABC", ""},
        {"", "RZ9UA", "UA9"},
        {"x54", "R3ABC", "UA"},
        {"12345", "DL1ABC", ""},
        // The callsign rule.
        {nullptr, "R3ABC", "UA"},
        {nullptr, "RA3ABC", "UA"},
        {nullptr, "UA3ABC", "UA"},
        {nullptr, "UI3A", "UA"},
        {nullptr, "ra3abc", "UA"},
        {nullptr, "RZ9UA", "UA9"},
        {nullptr, "UA0AAA", "UA9"},
        {nullptr, "R8V", "UA9"},
        {nullptr, "UA2FAA", "UA2"},
        {nullptr, "RA2FA", "UA2"},
        {nullptr, "R2KA", "UA2"},
        {nullptr, "RA2AAA", "UA"},
        {nullptr, "UA3ABC/P", "UA"},
        {nullptr, "UA3ABC/9", "UA"},
        {nullptr, "R", "UA"},
        {nullptr, "UJ8JA", ""},
        {nullptr, "UR5AA", ""},
        {nullptr, "UN7AB", ""},
        {nullptr, "DL1ABC", ""},
        {nullptr, "DL/UA3ABC", ""},
        {nullptr, "4X1AB", ""},
        {nullptr, "U", ""},
        {nullptr, "", ""},
        {nullptr, "/R3ABC", ""},
    };
    for (const Case& c : cases) {
        // A null pointer stands for a record without DXCC, which is not the same as a field
        // present but empty.
        const std::string dxcc = c.dxcc != nullptr ? c.dxcc : "";
        EXPECT_EQ(CountryPrefix(c.dxcc != nullptr ? &dxcc : nullptr, c.call), c.prefix)
            << (c.dxcc != nullptr ? c.dxcc : "(none)") << " " << c.call;
    }
}

TEST(QsoMapping, OwnCallOfALog) {
    struct Case {
        const char* label;
        std::string log;
        const char* own;
    };
    // STATION_CALLSIGN wins over OPERATOR, one of length 0 is passed over, and MY_CALL is used
    // when neither is there. Only the header and the first record are read, the header first. The
    // value is trimmed and upper-cased, and a length that runs past the value into the next tag
    // still yields just the call.
    const Case cases[] = {
        {"station callsign", "<CALL:4>R3AB<STATION_CALLSIGN:6>UA3VLM<OPERATOR:5>R3XYZ<EOR>",
         "UA3VLM"},
        {"only the header and the first record",
         "<CALL:4>R3AB<OPERATOR:5>R3XYZ<EOR><CALL:4>R3AC<STATION_CALLSIGN:6>UA3VLM<EOR>", "R3XYZ"},
        {"the header's operator", "x<OPERATOR:5>r3xyz<EOH><CALL:4>R3AB<EOR>", "R3XYZ"},
        {"the header before the first record",
         "x<STATION_CALLSIGN:6>UA3VLM<EOH><CALL:4>R3AB<STATION_CALLSIGN:5>R3XYZ<EOR>", "UA3VLM"},
        {"my call last", "<CALL:4>R3AB<MY_CALL:6>UA3VLM<EOR>", "UA3VLM"},
        {"trimmed and in upper case", "<CALL:4>R3AB<STATION_CALLSIGN:9> ua3vlm\r\n<EOR>", "UA3VLM"},
        // A length that runs into the next tag (a LogHX header).
        {"no tag leaks into the value", "LogHX\r\n<STATION_CALLSIGN:7>M0NOM <EOH>\r\n", "M0NOM"},
        {"operator", "<CALL:4>R3AB<STATION_CALLSIGN:0><OPERATOR:5>R3XYZ<EOR>", "R3XYZ"},
        {"neither", "<CALL:4>R3AB<EOR>", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OwnCallOf(ReadAdif(c.log)), c.own) << c.label;
    }
}

// The bundled sample log: read whole, every record mapped, nothing to note.
TEST(SampleLog, ReadsAndMapsWhole) {
    // MapQso throws for an unplayable record, so the loop also proves every sample record plays;
    // the band and mode sets then show which of each the sample covers.
    const AdifLog log = ReadAdif(testing::ReadFileBytes(STATS_SAMPLE_LOG));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(OwnCallOf(log), "UA3VLM");
    ASSERT_GE(log.records.size(), 200u);
    std::set<std::string> bands;
    std::set<std::string> modes;
    for (const AdifRecord& record : log.records) {
        const PlayedQso qso = MapQso(record);
        bands.insert(qso.band);
        modes.insert(qso.mode);
    }
    EXPECT_EQ(bands, (std::set<std::string>{"160m", "80m", "40m"}));
    EXPECT_EQ(modes, (std::set<std::string>{"CW", "SSB", "BPSK63", "RTTY"}));
}

} // namespace
} // namespace stats::logs
