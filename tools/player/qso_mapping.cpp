/*
 * Maps one ADIF record to the values the host takes for a QSO, and throws MappingError naming the
 * record's number and offset when it lacks a call, a valid date and time, or a band. MapQso reads
 * fields through AdifRecord::Find. It validates QSO_DATE and TIME_ON into a COleDateTime, parses
 * FREQ into whole Hz, folds MODE and SUBMODE into the host's names, and takes the band from BAND
 * or from the band table. The country prefix comes from the DXCC number, or from the callsign when
 * there is none. OwnCallOf works on a whole log. Case folding and digit checks cover ASCII letters
 * only.
 */
#include "tools/player/qso_mapping.h"

#include <cstdint>

namespace stats::player {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ADIF enumerations (modes, bands) are case-insensitive.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

// Sets value to 0 first, then builds it digit by digit. Any non-digit gives false, and so does
// empty text. The callers cap the length (2, 4 or 4 digits), so the value stays small.
bool ParseDigits(std::string_view text, int& value) {
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return !text.empty();
}

bool IsLeapYear(int year) {
    // For example, 1900 is not a leap year, 2000 is, and 2024 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12. QsoTime checks the month before it calls this, because || stops at
    // the first failing test.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
struct Band {
    const char* name;
    // Both bounds are inclusive, as BandOfFreq compares with >= and <=.
    unsigned int lowHz;
    unsigned int highHz;
};

// ADIF's band table, as far as 32-bit Hz reach.
constexpr Band kBands[] = {
    {"2190m", 135700, 137800},          {"630m", 472000, 479000},
    {"560m", 501000, 504000},           {"160m", 1800000, 2000000},
    {"80m", 3500000, 4000000},          {"60m", 5060000, 5450000},
    {"40m", 7000000, 7300000},          {"30m", 10100000, 10150000},
    {"20m", 14000000, 14350000},        {"17m", 18068000, 18168000},
    {"15m", 21000000, 21450000},        {"12m", 24890000, 24990000},
    {"10m", 28000000, 29700000},        {"8m", 40000000, 45000000},
    {"6m", 50000000, 54000000},         {"5m", 54000001, 69900000},
    {"4m", 70000000, 71000000},         {"2m", 144000000, 148000000},
    {"1.25m", 222000000, 225000000},    {"70cm", 420000000, 450000000},
    {"33cm", 902000000, 928000000},     {"23cm", 1240000000, 1300000000},
    {"13cm", 2300000000u, 2450000000u},
};

// An absent field and an empty one both come back as empty text.
std::string Text(const AdifRecord& record, std::string_view name) {
    const std::string* data = record.Find(name);
    return data != nullptr ? *data : std::string();
}

// The first of two fields that the log has at all (an empty one counts).
std::string TextOr(const AdifRecord& record, std::string_view first, std::string_view second) {
    const std::string* data = record.Find(first);
    return data != nullptr ? *data : Text(record, second);
}

[[noreturn]] void Fail(const AdifRecord& record, const std::string& what) {
    throw MappingError("record " + std::to_string(record.number) + " (offset " +
                       std::to_string(record.offset) + "): " + what);
}

COleDateTime QsoTime(const AdifRecord& record) {
    const std::string* date = record.Find("QSO_DATE");
    const std::string* time = record.Find("TIME_ON");
    if (date == nullptr || time == nullptr) {
        Fail(record, "a QSO needs QSO_DATE and TIME_ON");
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // For example, 20240229 passes, while 20230229 fails at the day test and 2024022 fails at the
    // size test.
    if (date->size() != 8 || !ParseDigits(date->substr(0, 4), year) ||
        !ParseDigits(date->substr(4, 2), month) || !ParseDigits(date->substr(6, 2), day) ||
        year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        Fail(record, "QSO_DATE \"" + *date + "\" is not a date YYYYMMDD");
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // A four-digit time leaves second at 0, so "0915" becomes 09:15:00.
    if ((time->size() != 4 && time->size() != 6) || !ParseDigits(time->substr(0, 2), hour) ||
        !ParseDigits(time->substr(2, 2), minute) ||
        (time->size() == 6 && !ParseDigits(time->substr(4, 2), second)) || hour > 23 ||
        minute > 59 || second > 59) {
        Fail(record, "TIME_ON \"" + *time + "\" is not a time HHMM or HHMMSS");
    }
    return OleTime(year, month, day, hour, minute, second);
}

} // namespace

std::string HostMode(std::string_view mode, std::string_view submode) {
    if (SameLetters(mode, "CW")) {
        return "CW";
    }
    if (SameLetters(mode, "SSB")) {
        return "SSB";
    }
    if (SameLetters(mode, "PSK") &&
        (SameLetters(submode, "PSK63") || SameLetters(submode, "BPSK63"))) {
        return "BPSK63";
    }
    // Other modes keep their letter case. For example, MFSK with FT4 gives "FT4", and FT8 with no
    // submode gives "FT8".
    return std::string(submode.empty() ? mode : submode);
}

bool ParseFreqHz(std::string_view mhz, unsigned int& hz) {
    const std::size_t point = mhz.find('.');
    const std::string_view whole = mhz.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mhz.substr(point + 1);
    // "." is refused, while ".5" gives 500000 Hz and "5." gives 5000000 Hz.
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : whole) {
        // The test runs before each digit is added, so whole stays at most 50009. Multiplied by
        // 10^6, that still fits 64 bits for the range check below.
        if (!IsDigit(c) || value > 5000) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Six decimals are whole Hz; the seventh rounds, half up.
    value *= 1000000;
    // The first decimal is worth 100000 Hz. For example, "14.0745" gives 14000000 + 70000 + 4000 +
    // 500 = 14074500.
    std::uint64_t scale = 100000;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigit(c)) {
            return false;
        }
        if (i < 6) {
            value += scale * static_cast<unsigned>(c - '0');
            scale /= 10;
        } else if (i == 6 && c >= '5') {
            value += 1;
        }
    }
    // This refuses anything above 4294.967295 MHz.
    if (value > 0xFFFFFFFFu) {
        return false;
    }
    hz = static_cast<unsigned int>(value);
    return true;
}

std::string BandOfFreq(unsigned int hz) {
    // Returns the first match in table order, and the ranges don't overlap (5m starts 1 Hz above
    // 6m). A freqHz of 0 matches no band.
    for (const Band& band : kBands) {
        if (hz >= band.lowHz && hz <= band.highHz) {
            return band.name;
        }
    }
    return std::string();
}

std::string CountryPrefixOfCall(std::string_view call) {
    // Only the part before the first '/' counts, so "RA3AA/P" is read as RA3AA and "DL/RA3AA" as
    // DL, which gives empty text.
    const std::string_view base = call.substr(0, call.find('/'));
    if (base.empty()) {
        return std::string();
    }
    const char first = Upper(base[0]);
    // A one-letter base gets '\0' here, so a lone "U" fails the UA to UI test.
    const char second = base.size() > 1 ? Upper(base[1]) : '\0';
    if (first != 'R' && !(first == 'U' && second >= 'A' && second <= 'I')) {
        return std::string();
    }
    const std::size_t digit = base.find_first_of("0123456789");
    if (digit == std::string_view::npos) {
        return "UA";
    }
    const char area = base[digit];
    const char after = digit + 1 < base.size() ? Upper(base[digit + 1]) : '\0';
    // For example, "RA2FA" gives UA2, "UA0AA" gives UA9, "R3" gives UA, and a base with no digit
    // such as "RZ" gives UA at the earlier test.
    if (area == '2' && (after == 'F' || after == 'K')) {
        return "UA2";
    }
    if (area == '8' || area == '9' || area == '0') {
        return "UA9";
    }
    return "UA";
}

std::string CountryPrefix(const std::string* dxcc, std::string_view call) {
    int entity = 0;
    // Empty DXCC text fails ParseDigits, so the callsign decides then too. "0" parses and falls to
    // default.
    if (dxcc == nullptr || dxcc->size() > 4 || !ParseDigits(*dxcc, entity)) {
        return CountryPrefixOfCall(call); // no entity number to go by
    }
    switch (entity) {
    case 54:
        return "UA";
    case 15:
        return "UA9";
    case 126:
        return "UA2";
    default:
        return std::string();
    }
}

PlayedQso MapQso(const AdifRecord& record) {
    PlayedQso qso;
    const std::string* call = record.Find("CALL");
    // CALL is checked before the date and time, so a record missing both reports the CALL.
    if (call == nullptr || call->empty()) {
        Fail(record, "a QSO needs a CALL");
    }
    qso.workedCall = *call;
    qso.time = QsoTime(record);
    // An empty FREQ counts as none and leaves freqHz at 0. With no BAND, such a record then fails
    // below.
    if (const std::string* freq = record.Find("FREQ"); freq != nullptr && !freq->empty()) {
        if (!ParseFreqHz(*freq, qso.freqHz)) {
            Fail(record, "FREQ \"" + *freq + "\" is not a frequency in MHz below 4295");
        }
    }
    qso.mode = HostMode(Text(record, "MODE"), Text(record, "SUBMODE"));
    qso.rstSent = Text(record, "RST_SENT");
    qso.rstRcvd = Text(record, "RST_RCVD");
    // A present but empty STX_STRING wins over STX, and the same holds for SRX.
    qso.exchSent = TextOr(record, "STX_STRING", "STX");
    qso.exchRcvd = TextOr(record, "SRX_STRING", "SRX");
    qso.countryPrefix = CountryPrefix(record.Find("DXCC"), qso.workedCall);
    qso.band = Text(record, "BAND");
    for (char& c : qso.band) {
        c = Lower(c); // ADIF bands are case-insensitive; the module's are "160m" and the like
    }
    // A non-empty BAND is kept, lowercased, even when it names no band in the table.
    if (qso.band.empty()) {
        qso.band = BandOfFreq(qso.freqHz);
    }
    if (qso.band.empty()) {
        Fail(record, "a QSO needs a BAND, or a FREQ within a band");
    }
    return qso;
}

std::string OwnCallOf(const AdifLog& log) {
    // The outer loop runs over field names, so a STATION_CALLSIGN in any record beats an OPERATOR
    // in an earlier one. Empty values are skipped.
    for (const char* field : {"STATION_CALLSIGN", "OPERATOR"}) {
        for (const AdifRecord& record : log.records) {
            const std::string* call = record.Find(field);
            if (call != nullptr && !call->empty()) {
                return *call;
            }
        }
    }
    return std::string();
}

} // namespace stats::player
