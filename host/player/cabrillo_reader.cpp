/*
 * Turns a Cabrillo log's bytes into an InputLog. The text is cut at newlines, and each line's tag
 * before the first colon chooses what the line gives. Each QSO: line becomes a LogEntry whose
 * account holds what could be read, even when the line is not playable. Reading stops at
 * END-OF-LOG:; the X-QSO count and a missing end become notes.
 */
#include "host/player/cabrillo_reader.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "host/player/country_prefix.h"
#include "host/player/frequency.h"
#include "host/player/host_mode.h"
#include "host/player/qso_time.h"

namespace stats::player {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The tag of a "TAG: value" line in upper case, or empty for any other line.
std::string TagOf(std::string_view line) {
    // No colon, a colon at the start, or a blank anywhere before the colon means no tag, so "QSO :
    // ..." is an ordinary line while "Qso: 14025 ..." gives "QSO". Upper-casing keeps the length,
    // which ReadCabrillo relies on to find the value just past the colon.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::string();
    }
    std::string tag;
    for (char c : line.substr(0, colon)) {
        if (IsWhiteSpace(c)) {
            return std::string();
        }
        tag += Upper(c);
    }
    return tag;
}

// Runs of blanks of any length separate fields, and leading or trailing blanks give no empty
// field; an all-blank text gives none.
std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsWhiteSpace(text[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsWhiteSpace(text[at])) {
            ++at;
        }
        if (at > start) {
            fields.emplace_back(text.substr(start, at - start));
        }
    }
    return fields;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The Velmora columns of a QSO line.
enum Column : std::size_t {
    kFreq,
    kMode,
    kDate,
    kTime,
    kOwnCall,
    kRstSent,
    kExchSent,
    kWorkedCall,
    kRstRcvd,
    kExchRcvd,
    kColumns, // then Cabrillo 3.0's transmitter number, if any
};

// "YYYY-MM-DD" and "HHMM"; false with the reason for anything else.
bool ReadLineTime(const std::string& date, const std::string& time, COleDateTime& when,
                  std::string& reason) {
    // The three parts are joined without dashes, so "YYYY-MM-DD" reaches ReadDate as "YYYYMMDD";
    // seconds are always 0.
    CivilTime t{};
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
        !ReadDate(date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2), t)) {
        reason = "the date " + Quoted(date) + " is not a date YYYY-MM-DD";
        return false;
    }
    if (!ReadTime(time, false, t)) {
        reason = "the time " + Quoted(time) + " is not a time HHMM";
        return false;
    }
    when = OleTime(t.year, t.month, t.day, t.hour, t.minute, 0);
    return true;
}

LogEntry ReadQsoLine(std::string_view value, std::size_t number, std::size_t line) {
    LogEntry entry;
    RecordAccount& account = entry.record;
    PlayedQso& qso = entry.qso;
    account.number = number;
    account.place = "line " + std::to_string(line);
    const std::vector<std::string> fields = Fields(value);
    // The call and the time as written are kept before the field count is checked, so even a line
    // with too few or too many fields shows them in the account.
    if (fields.size() > kWorkedCall) {
        account.call = fields[kWorkedCall];
    }
    if (fields.size() > kTime) {
        account.timeAsWritten = fields[kDate] + " " + fields[kTime];
    }
    // Only ten or eleven fields pass: with 9 the reason names 9 fields, and an eleventh field, the
    // transmitter number, is never read.
    if (fields.size() < kColumns || fields.size() > kColumns + 1) {
        account.reason = "the QSO line has " + std::to_string(fields.size()) +
                         " fields; it needs 10 (frequency, mode, date, time, own call, report "
                         "and exchange sent, call, report and exchange received) and may have a "
                         "transmitter number";
        return entry;
    }
    qso.workedCall = fields[kWorkedCall];
    qso.mode = CabrilloHostMode(fields[kMode]);
    qso.rstSent = fields[kRstSent];
    qso.exchSent = fields[kExchSent];
    qso.rstRcvd = fields[kRstRcvd];
    qso.exchRcvd = fields[kExchRcvd];
    qso.countryPrefix = CountryPrefixOfCall(qso.workedCall);
    account.mode = qso.mode;

    std::string reason;
    if (ReadLineTime(fields[kDate], fields[kTime], qso.time, reason)) {
        account.time = qso.time;
    }
    const std::string& freq = fields[kFreq];
    const FreqReading reading = ReadFreqInBand(freq, {FreqUnit::kKHz, FreqUnit::kMHz}, "");
    if (reading.found) {
        qso.freqHz = reading.hz;
        qso.band = reading.band;
        account.freqHz = qso.freqHz;
        account.band = qso.band;
        if (reading.unit != FreqUnit::kKHz) {
            account.freqNote = "the frequency " + Quoted(freq) + " read as MHz";
        }
    } else if (reason.empty()) {
        reason = "the frequency " + Quoted(freq) + " lies in no band";
    }
    account.reason = reason;
    entry.playable = reason.empty();
    return entry;
}

} // namespace

bool IsCabrillo(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::size_t at = 0;
    while (at < bytes.size() && IsWhiteSpace(bytes[at])) {
        ++at;
    }
    // Only the first non-blank line is looked at; a '\r' left at its end lies after the colon and
    // does not touch the tag.
    const std::size_t end = bytes.find('\n', at);
    return TagOf(bytes.substr(at, end == std::string_view::npos ? end : end - at)) ==
           "START-OF-LOG";
}

InputLog ReadCabrillo(std::string_view bytes) {
    InputLog log;
    log.kind = LogKind::kCabrillo;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::size_t lineNumber = 0;
    std::size_t leftOut = 0;
    bool ended = false;
    // When the last line has no newline, at becomes one past the size and the loop ends; lines
    // after END-OF-LOG: are never read.
    for (std::size_t at = 0; at < bytes.size() && !ended;) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        // Blank lines are counted too, so an entry's place is its line in the file, from 1.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string tag = TagOf(line);
        const std::string_view value = line.substr(tag.empty() ? 0 : tag.size() + 1);
        if (tag == "QSO") {
            // Unreadable QSO lines still take a number, so entry numbers follow the QSO lines one
            // to one.
            log.entries.push_back(ReadQsoLine(value, log.entries.size() + 1, lineNumber));
        } else if (tag == "X-QSO") {
            ++leftOut;
        } else if (tag == "CALLSIGN" && log.ownCall.empty()) {
            log.ownCall = std::string(TrimWhiteSpace(value));
        } else if (tag == "CLAIMED-SCORE") {
            log.claimedScore = std::string(TrimWhiteSpace(value));
        } else if (tag == "END-OF-LOG") {
            ended = true;
        }
    }
    if (leftOut > 0) {
        log.notes.push_back(std::to_string(leftOut) +
                            (leftOut == 1 ? " X-QSO line is" : " X-QSO lines are") +
                            " left out of the score and not played");
    }
    if (!ended) {
        log.notes.push_back("no END-OF-LOG: line; the log is read to the end of the file");
    }
    return log;
}

} // namespace stats::player
