// The module's pure text functions on any bytes, each against a plain
// reference written here or a property it must keep: region lookup, text
// replacement and the line-break escapes of the settings file, file names,
// the Cabrillo QSO line, the rejection line and date-time texts, the band
// order, the exchange test and the repeat warning. Any break aborts.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_names.h"
#include "base/ole_date_time.h"
#include "base/replace_all.h"
#include "log/qso_entry.h"
#include "log/qso_report.h"
#include "log/round_check.h"
#include "log/ubn_file.h"
#include "plugin/contest.h"
#include "report/cabrillo.h"
#include "report/station_profile.h"
#include "rules/region.h"
#include "scoring/band_order.h"
#include "tests/fuzz/fuzz_input.h"

namespace stats::fuzzing {
namespace {

// Prints the failed condition with its source line to stderr, then aborts, so the fuzzing engine
// records the input as a crash; [[noreturn]] lets REQUIRE use it as one branch of a conditional
// expression.
[[noreturn]] void Broken(const char* what, int line) {
    std::fprintf(stderr, "text_functions_fuzzer:%d: broken: %s\n", line, what);
    std::abort();
}
// An expression rather than a statement, so it fits wherever a void expression does; stringizing
// turns the condition itself into the message.
#define REQUIRE(condition) ((condition) ? (void)0 : Broken(#condition, __LINE__))

// The region table written out again, row by row: code, then its keys.
constexpr const char* kRegionRows =
    "SP:1A1B1F LO:1C1D AR:1O VO:1Q MU:1Z NV:1T PS:1W KL:1N NO:1P KA:2F2K KO:8X9X BO:2Z3Z5Z "
    "BR:2Y3Y5Y VL:2V3V5V VR:2Q3Q5Q2O3O5O3K5K IV:2U3U5U KG:2X3X5X KS:2N3N5N KU:2W3W5W "
    "LP:2G3G5G MA:2A3A5A2B3B5B2C3C5C MO:2D3D5D2H3H5H3F5F OR:2E3E5E RA:2S3S5S SM:2L3L5L "
    "TB:2R3R5R TV:2I3I5I TL:2P3P5P JA:2M3M5M AD:6Y7Y DA:6W7W CN:6P7P6R7R KR:6A7A6B7B6C7C6D7D "
    "IN:6Q7Q KB:6X7X KM:6I7I KC:6E7E SO:6J7J AO:6U7U ST:6H7H6F7F7G6G RO:6L7L6M7M6N7N VG:4A4B "
    "NN:2T3T5T BA:8W9W OB:8S8T9S9T MR:4S MD:4U PE:4F TA:4P4Q4R PM:8F8G9F9G UD:4W SR:4H4I CU:4Y "
    "SA:4C4D UL:4L4M KI:4N KN:8Q8R9Q9R CB:8A8B9A9B SV:8C8D9C9D HM:8J9J TN:8L9L JN:8K9K GA:8Z9Z "
    "KE:8U9U NS:8O9O AL:8Y9Y OM:8M8N9M9N TO:8H8I9H9I BU:0O TU:0Y HA:0W CT:0U KK:0A0B0H AB:8V0V "
    "IR:0S0T UO:0R YA:0Q PK:0L HK:0C AM:0J KT:0Z MG:0I EA:0D KJ:0X CK:0K SL:0F0E";

// Builds the map once, on first use, from each two-character key to its region code. It walks the
// rows: two characters of code, one separator skipped, then keys two at a time until a space or
// the end.
const std::map<std::string, std::string>& ReferenceRegions() {
    static const std::map<std::string, std::string> byKey = [] {
        std::map<std::string, std::string> keys;
        for (const char* p = kRegionRows; *p != '\0';) {
            const std::string code(p, 2);
            p += 3;
            while (*p != ' ' && *p != '\0') {
                // emplace leaves an existing entry alone, so a key listed in two rows keeps the
                // code of the earlier row.
                keys.emplace(std::string(p, 2), code); // the first row wins
                p += 2;
            }
            // Skips the spaces between rows so the next pass starts on a row's code.
            while (*p == ' ') {
                ++p;
            }
        }
        return keys;
    }();
    return byKey;
}

// The key: 2nd and 3rd characters when the 2nd byte has bits 0x30 set, else
// the 3rd and 4th; characters past the end are missing.
std::string ReferenceKey(std::string_view call) {
    // Under two bytes there is no 2nd byte to test, so the key is empty.
    if (call.size() < 2) {
        return std::string();
    }
    // Example: in "UA3ABC" the 2nd byte 'A' (0x41) lacks those bits, so the key is "3A"; in
    // "R3ABC" the 2nd byte '3' (0x33) has them, so the key is again "3A". Every ASCII digit
    // passes, as do other bytes such as '?' and 'p'.
    const std::size_t start = (static_cast<unsigned char>(call[1]) & 0x30) == 0x30 ? 1 : 2;
    // A two-byte call whose 2nd byte fails the test starts past the end and gets an empty key;
    // "UA3" gets the one-character key "3".
    return start < call.size() ? std::string(call.substr(start, 2)) : std::string();
}

// The module's key, lookup and home-country test, each against the reference. There must be no
// code exactly when the key is absent from the table, and otherwise the same code text.
void CheckRegion(const std::string& call, const std::string& prefix) {
    REQUIRE(RegionKey(call) == ReferenceKey(call));
    const char* code = LookupRegion(call);
    const auto& table = ReferenceRegions();
    const auto it = table.find(ReferenceKey(call));
    if (it == table.end()) {
        REQUIRE(code == nullptr);
    } else {
        REQUIRE(code != nullptr && it->second == code);
    }
    // Only these three exact prefixes count as home; the same texts with anything added must not.
    REQUIRE(IsHomeCountry(prefix) == (prefix == "UA" || prefix == "UA2" || prefix == "UA9"));
}

// Left to right, no overlaps, replaced text not searched again.
std::string ReferenceReplace(const std::string& source, const std::string& search,
                             const std::string& replacement, int& count) {
    std::string out;
    count = 0;
    std::size_t i = 0;
    // compare with a length past the end compares only what remains, so a partial match at the
    // tail is copied byte by byte. Example: "aaa" with "aa" replaced by "b" gives "ba" and a count
    // of 1.
    while (i < source.size()) {
        if (source.compare(i, search.size(), search) == 0) {
            out += replacement;
            i += search.size();
            ++count;
        } else {
            out += source[i++];
        }
    }
    return out;
}

void CheckReplace(const std::string& source, const std::string& search,
                  const std::string& replacement) {
    if (search.empty()) {
        return; // not a valid search
    }
    // A sentinel the module should never write itself; it shows whether ReplaceAll touched the
    // counter.
    int counter = -7;
    const std::string got = ReplaceAll(source, search, replacement, &counter);
    // When search equals replacement nothing may change, and the counter must keep the sentinel.
    if (search == replacement) {
        REQUIRE(got == source);
        REQUIRE(counter == -7);
        return;
    }
    int count = 0;
    REQUIRE(got == ReferenceReplace(source, search, replacement, count));
    REQUIRE(counter == count);
    // The call without a counter must give the same text.
    REQUIRE(ReplaceAll(source, search, replacement) == got);
}

void CheckLineBreaks(const std::string& text) {
    const std::string escaped = EscapeLineBreaks(text);
    REQUIRE(escaped.find_first_of("\r\n") == std::string::npos);
    // A text already holding a literal "<CR>" or "<LF>" would come back with a line break in its
    // place, so the round trip is required only without them.
    if (text.find("<CR>") == std::string::npos && text.find("<LF>") == std::string::npos) {
        REQUIRE(UnescapeLineBreaks(escaped) == text);
    }
    // Header form: each line after the first starts with the keyword.
    const std::string header = HeaderForm(escaped, "ADDRESS: ");
    // Every '\r' must begin "\r\nADDRESS: " and every '\n' must follow a '\r', so each break is
    // CRLF and each later line continues with the keyword.
    for (std::size_t at = 0; at < header.size(); ++at) {
        if (header[at] == '\r') {
            REQUIRE(header.compare(at, 11, "\r\nADDRESS: ") == 0);
        } else if (header[at] == '\n') {
            REQUIRE(at > 0 && header[at - 1] == '\r');
        }
    }
}

// The same six bytes std::isspace accepts in the C locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void CheckFileNames(const std::string& call) {
    const std::string base = CabrilloFileBase(call);
    REQUIRE(!base.empty());
    REQUIRE(base.find_first_of("/\\") == std::string::npos);
    // Whatever the call, the base is never empty, never holds a path separator and never starts or
    // ends with a blank.
    REQUIRE(!IsBlank(base.front()) && !IsBlank(base.back()));
    std::string plain = call;
    std::replace(plain.begin(), plain.end(), '/', '_');
    std::replace(plain.begin(), plain.end(), '\\', '_');
    // Slashes and backslashes in the call become '_'. The base is either the fixed text "ULMAK" or
    // a run of characters found in that cleaned call.
    REQUIRE(base == "ULMAK" || plain.find(base) != std::string::npos);
    const std::string ubn = UbnFileName(call);
    // The UBN file name is the whole cleaned call with "-ubn.txt" after it, while the header keeps
    // the call exactly as given.
    REQUIRE(ubn == plain + "-ubn.txt");
    REQUIRE(UbnHeader(call) == "Kestrun TEST UBN file " + call + "\n\n");
}

// Date-time texts: the calendar fields in range, the two layouts agreeing.
void CheckDateTime(const COleDateTime& time) {
    CivilTime t;
    const bool valid = ToCivilTime(time, t);
    // A true result from ToCivilTime is allowed only when the status is valid.
    REQUIRE(!valid || time.GetStatus() == COleDateTime::valid);
    const std::string cabrillo = CabrilloDateTime(time);
    const std::string rejection = RejectionDateTimeText(time);
    // Without a date, hour and minute are -1; with one, they match the civil fields.
    REQUIRE(time.GetHour() == (valid ? t.hour : -1));
    REQUIRE(time.GetMinute() == (valid ? t.minute : -1));
    if (!valid) {
        REQUIRE(cabrillo.empty() && rejection.empty());
        return;
    }
    // February gets 29 days here, and the leap-year test below rejects the 29th in common years
    // such as 1900, which is divisible by 100 but not by 400.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    REQUIRE(t.year >= 100 && t.year <= 9999);
    REQUIRE(t.month >= 1 && t.month <= 12);
    REQUIRE(t.day >= 1 && t.day <= kDays[t.month - 1]);
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    REQUIRE(!(t.month == 2 && t.day == 29) || leap);
    REQUIRE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
            t.second <= 59);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute);
    // For example, 2012-09-12 10:05:40 gives "2012-09-12 1005", with the seconds dropped.
    REQUIRE(cabrillo == expected);
    const bool midnight = t.hour == 0 && t.minute == 0 && t.second == 0;
    // Only at exact midnight, seconds included, does the rejection text shrink to the
    // ten-character date "2012-09-12"; otherwise it equals the Cabrillo text.
    REQUIRE(rejection == (midnight ? cabrillo.substr(0, 10) : cabrillo));
}

void CheckQsoLine(FuzzInput& in) {
    // Host texts end at their NUL, as the printf reference does.
    const auto text = [&](std::size_t length) {
        std::string bytes = in.Bytes(length);
        bytes.resize(std::strlen(bytes.c_str()));
        return bytes;
    };
    const std::string own = text(20), call = text(20), rstSent = text(5), exchSent = text(8),
                      rstRcvd = text(5), exchRcvd = text(8), mode = text(8);
    // Keeps khz at most 4294967, so khz * 1000 plus the up to 249 hertz added below stays under
    // 2^32 in 32-bit unsigned arithmetic.
    const std::uint32_t khz = in.U32() % 4294968;
    // The offset is a 32-bit count of seconds turned into days, so any second of the day can
    // occur.
    const COleDateTime time(41000.0 + in.U32() / 86400.0, COleDateTime::valid);
    const char* code = CabrilloModeCode(mode);
    const char* want = mode == "CW"                           ? "CW"
                       : mode == "BPSK63" || mode == "BPSK62" ? "PM"
                       : mode == "SSB"                        ? "PH"
                                                              : "??";
    REQUIRE(std::strcmp(code, want) == 0);
    const std::string date = CabrilloDateTime(time);
    const std::string line =
        CabrilloQsoLine(own, call, khz, code, time, rstSent, exchSent, rstRcvd, exchRcvd);
    // The buffer has 64 bytes to spare. If printf needs more, n still reports the full length, so
    // the size check below fails rather than passing on a cut text.
    std::vector<char> expected(line.size() + 64);
    const int n = std::snprintf(
        expected.data(), expected.size(), "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n",
        static_cast<int>(khz), code, date.c_str(), own.c_str(), rstSent.c_str(), exchSent.c_str(),
        call.c_str(), rstRcvd.c_str(), exchRcvd.c_str());
    // Prints both lines before a REQUIRE aborts, so the crash log shows the difference.
    if (n < 0 || line != expected.data()) {
        std::fprintf(stderr, "line:     [%s]\nexpected: [%s]\n", line.c_str(), expected.data());
    }
    REQUIRE(n >= 0 && static_cast<std::size_t>(n) == line.size());
    REQUIRE(line == expected.data());

    // The rejection line of the same QSO, part by part.
    QsoReport q;
    q.ownCall = own;
    q.workedCall = call;
    q.qsoTime = time;
    // Adds 0 to 249 hertz to the whole kHz. The expected line uses khz alone, so the part under
    // one kHz must not show.
    q.freqHz = khz * 1000 + in.Byte() % 250;
    q.mode = mode;
    q.rstSent = rstSent;
    q.rstRcvd = rstRcvd;
    q.exchSent = exchSent;
    q.exchRcvd = exchRcvd;
    const std::string_view reason = in.Bit() ? kReasonNoContestMode : kReasonNoRxNumber;
    // Fields are joined by two spaces, with the frequency in whole kHz and the mode as typed
    // rather than its Cabrillo code. The reason follows the received exchange with nothing between
    // them.
    const std::string rejection = "QSO: " + std::to_string(khz) + "  " + mode + "  " +
                                  RejectionDateTimeText(time) + "  " + own + "  " + rstSent + "  " +
                                  exchSent + "  " + call + "  " + rstRcvd + "  " + exchRcvd +
                                  std::string(reason);
    REQUIRE(RejectionLine(q, reason) == rejection);
}

// The exchange sort of the band order, as it stands.
void CheckBandOrder(std::vector<std::string> names) {
    const auto key = [](const std::string& name) {
        // Names shorter than 20 are left-padded with '0' to 20, e.g. "160m" becomes sixteen zeros
        // then "160m"; longer names compare as they are.
        return name.size() >= 20 ? name : std::string(20 - name.size(), '0') + name;
    };
    std::vector<std::string> expected = names;
    // An exchange sort that swaps whenever a later key is greater, giving descending keys and
    // never swapping equal ones. Example: "m" keys as nineteen zeros and "m", below "160m"'s key
    // at the 17th character ('0' < '1'), so "160m" goes first.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        for (std::size_t j = i + 1; j < expected.size(); ++j) {
            if (key(expected[i]) < key(expected[j])) {
                std::swap(expected[i], expected[j]);
            }
        }
    }
    for (const std::string& name : names) {
        REQUIRE(BandSortKey(name) == key(name));
    }
    // OrderBands sorts in place and must leave exactly this order, ties included.
    OrderBands(names);
    REQUIRE(names == expected);
}

void CheckExchangeAndWarning(const std::string& text) {
    // A valid exchange is exactly five ASCII digits: "00101" passes, while "0101" and "0010a"
    // fail.
    const bool digits = text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    REQUIRE(IsValidExchange(text) == digits);
    REQUIRE(IsContestMode(text) ==
            (text == "CW" || text == "SSB" || text == "BPSK63" || text == "BPSK62"));
    const std::string warning = RepeatWarning(text);
    // The warning fits kWarningCapacity with one byte left for a terminating NUL.
    REQUIRE(warning.size() <= kWarningCapacity - 1);
    REQUIRE(warning.compare(0, 6, "QSO c ") == 0);
    // The room for the echoed text is the capacity less the NUL, the six-character prefix and 43
    // characters of fixed tail; longer text is cut to that many characters.
    const std::size_t room = kWarningCapacity - 1 - 6 - 43;
    REQUIRE(warning.compare(6, std::min(text.size(), room), text, 0, room) == 0);
    REQUIRE(warning.size() == 6 + std::min(text.size(), room) + 43);
    REQUIRE(warning.compare(warning.size() - 4, 4, " !!!") == 0);
}

// Texts for the properties: a few meaningful pieces mixed with raw bytes.
std::string Piece(FuzzInput& in) {
    // Holds the halves "<" and "CR>", so two pieces can join into "<CR>". It also holds
    // separators, blanks, a home prefix and band-like texts for the other checks.
    static const char* const kPieces[] = {"<CR>", "<LF>", "\r", "\n", "<", "CR>",  "/", "\\",
                                          " ",    "\t",   "UA", "3",  "A", "160m", "0", "m"};
    std::string text;
    // Zero to seven parts, each a listed piece or six raw bytes, so empty texts occur too.
    const std::size_t parts = in.Byte() % 8;
    for (std::size_t i = 0; i < parts; ++i) {
        text += in.Bit() ? std::string(kPieces[in.Below(std::size(kPieces))]) : in.Bytes(6);
    }
    return text;
}

} // namespace
} // namespace stats::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stats::fuzzing;
    FuzzInput in(data, size);
    // At most 64 checks per input, stopping early once the input runs out; each step's first byte
    // picks one of eight checks.
    for (int step = 0; step < 64 && !in.Done(); ++step) {
        switch (in.Byte() % 8) {
        case 0: {
            const std::string call = Piece(in);
            CheckRegion(call, Piece(in));
            break;
        }
        case 1: {
            const std::string source = Piece(in);
            const std::string search = Piece(in);
            CheckReplace(source, search, Piece(in));
            break;
        }
        case 2:
            CheckLineBreaks(Piece(in));
            break;
        case 3:
            CheckFileNames(Piece(in));
            break;
        case 4: {
            COleDateTime time(in.Double(), COleDateTime::valid);
            if (in.Bit()) {
                // When the bit is set, the date is a whole day strictly between -3700000 and
                // 3700000 plus a fraction in [0, 1). This reaches dates both inside and outside
                // the range ToCivilTime accepts.
                time.m_dt = static_cast<double>(static_cast<std::int32_t>(in.U32()) % 3700000) +
                            in.U32() / 4294967296.0;
            }
            // The status is 0 for bytes 0 to 199, that is 200 of 256 values, and otherwise any
            // 32-bit value.
            time.m_status = in.Byte() < 200 ? 0 : in.I32();
            CheckDateTime(time);
            break;
        }
        case 5:
            CheckQsoLine(in);
            break;
        case 6: {
            // Zero to eleven names, each a piece or 24 raw bytes.
            std::vector<std::string> names(in.Byte() % 12);
            for (std::string& name : names) {
                name = in.Bit() ? Piece(in) : in.Bytes(24);
            }
            CheckBandOrder(names);
            break;
        }
        default:
            CheckExchangeAndWarning(in.Bit() ? Piece(in) : in.Bytes(300));
            break;
        }
    }
    return 0;
}
