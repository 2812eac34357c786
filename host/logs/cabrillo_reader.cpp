#include "host/logs/cabrillo_reader.h"

#include <utility>

#include "base/text.h"
#include "host/logs/callsign.h"
#include "host/logs/frequency.h"
#include "host/logs/text_encoding.h"
#include "rules/band_plan.h"

namespace stats::logs {
namespace {

// BlankAt for a byte beyond ASCII: the Unicode spaces.
std::size_t BlankAtBeyondAscii(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned int lead = byte(0);
    const unsigned int second = byte(1);
    const unsigned int third = byte(2);
    switch (lead) {
    case 0xC2: // U+0085, U+00A0
        return second == 0x85 || second == 0xA0 ? 2 : 0;
    case 0xE1: // U+1680
        return second == 0x9A && third == 0x80 ? 3 : 0;
    case 0xE2: // U+2000..U+200B, U+2028, U+2029, U+202F; U+205F
        if (second == 0x80) {
            return (third >= 0x80 && third <= 0x8B) || third == 0xA8 || third == 0xA9 ||
                           third == 0xAF
                       ? 3
                       : 0;
        }
        return second == 0x81 && third == 0x9F ? 3 : 0;
    case 0xE3: // U+3000
        return second == 0x80 && third == 0x80 ? 3 : 0;
    case 0xEF: // U+FEFF
        return second == 0xBB && third == 0xBF ? 3 : 0;
    default:
        return 0;
    }
}

// The length in bytes of the blank at text[at], 0 when there is none: ASCII
// white space, and the Unicode spaces in UTF-8, for logs put blanks of
// every kind between their fields (a no-break space after "QSO:", byte 0xA0
// of Windows-1251). The zero-width space and the byte-order mark count too.
// Nearly every byte of a log is ASCII: its test stays inline.
inline std::size_t BlankAt(std::string_view text, std::size_t at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
        return IsWhiteSpace(text[at]) ? 1 : 0;
    }
    return BlankAtBeyondAscii(text, at);
}

// The length of the blank that ends the text, 0 when there is none. A
// UTF-8 lead byte is never a continuation byte, so the look back is sure.
std::size_t BlankAtEnd(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        const std::size_t at = text.size() - length;
        if (BlankAt(text, at) == length) {
            return length;
        }
    }
    return 0;
}

// The text without blanks (BlankAt) at its start and end.
std::string_view TrimBlanks(std::string_view text) {
    while (const std::size_t length = text.empty() ? 0 : BlankAt(text, 0)) {
        text.remove_prefix(length);
    }
    while (const std::size_t length = BlankAtEnd(text)) {
        text.remove_suffix(length);
    }
    return text;
}

// The tag of a "TAG: value" line in upper case, or empty for any other line.
std::string TagOf(std::string_view line) {
    line = TrimBlanks(line);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::string();
    }
    std::string tag;
    for (std::size_t at = 0; at < colon; ++at) {
        if (BlankAt(line, at) > 0) {
            return std::string();
        }
        tag += AsciiUpper(line[at]);
    }
    return tag;
}

// Views of `text`, which must outlive them, into `fields` (its room kept
// from line to line).
void SplitFields(std::string_view text, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        while (const std::size_t length = at < text.size() ? BlankAt(text, at) : 0) {
            at += length;
        }
        const std::size_t start = at;
        while (at < text.size() && BlankAt(text, at) == 0) {
            ++at;
        }
        if (at > start) {
            fields.push_back(text.substr(start, at - start));
        }
    }
}

struct Designator {
    std::string_view name; // compared at every QSO line: its length first
    const char* band;
    unsigned int hz; // the band's lowest frequency, so that a line written
                     // from it names the band again; 0 beyond the band plan
};

// Cabrillo 3.0 names the bands above 30 MHz instead of a frequency.
constexpr Designator kDesignators[] = {
    {"50", "6m", 50000000},
    {"70", "4m", 70000000},
    {"144", "2m", 144000000},
    {"222", "1.25m", 222000000},
    {"432", "70cm", 420000000},
    {"902", "33cm", 902000000},
    {"1.2G", "23cm", 1240000000},
    {"2.3G", "13cm", 2300000000u},
    {"3.4G", "9cm", 0},
    {"5.7G", "6cm", 0},
    {"10G", "3cm", 0},
    {"24G", "1.25cm", 0},
    {"47G", "6mm", 0},
    {"75G", "4mm", 0},
    {"122G", "2.5mm", 0},
    {"134G", "2mm", 0},
    {"241G", "1mm", 0},
    {"LIGHT", "submm", 0},
};

// The band and frequency of the first column; a reason when there is none.
std::string ReadFrequency(CabrilloQso& qso) {
    const auto sameName = [](std::string_view written, std::string_view name) {
        if (written.size() != name.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (AsciiUpper(written[i]) != name[i]) {
                return false;
            }
        }
        return true;
    };
    for (const Designator& designator : kDesignators) {
        if (sameName(qso.freq, designator.name)) {
            qso.band = designator.band;
            qso.freqHz = designator.hz;
            return std::string();
        }
    }
    const FreqReading reading = ReadFreqInBand(qso.freq, {FreqUnit::kKHz, FreqUnit::kMHz}, "");
    if (!reading.found) {
        return "the frequency \"" + qso.freq + "\" lies in no band";
    }
    qso.freqHz = reading.hz;
    qso.band = reading.band;
    qso.freqAsMHz = reading.unit != FreqUnit::kKHz;
    return std::string();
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

bool IsAsciiLetter(char c) {
    return AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return !text.empty();
}

// A call as a line may hold it, incomplete ("LZ1") or unusual ("R125IL",
// "UA3VLM/P") included: callsign characters with a letter before a digit,
// which no report ("599", "5NN"), serial or exchange text ("EP") has.
bool IsCallShaped(std::string_view field) {
    bool letter = false;
    bool letterThenDigit = false;
    for (char c : field) {
        if (!IsCallsignCharacter(AsciiUpper(c))) {
            return false;
        }
        letter = letter || IsAsciiLetter(c);
        letterThenDigit = letterThenDigit || (letter && IsDigit(c));
    }
    return letterThenDigit;
}

// A signal report: "59", "599", "5NN".
bool IsReportShaped(std::string_view field) {
    const auto strength = [](char c) { return (c >= '1' && c <= '9') || AsciiUpper(c) == 'N'; };
    return (field.size() == 2 || field.size() == 3) && field[0] >= '1' && field[0] <= '5' &&
           strength(field[1]) && (field.size() == 2 || strength(field[2]));
}

// The first five columns in their places: a frequency or band, a mode, a
// date, a time and the own call.
bool LeadingColumnsInPlace(const std::vector<std::string_view>& fields) {
    const std::string_view mode = fields[kMode];
    const std::string_view date = fields[kDate];
    for (char c : mode) {
        if (!IsAsciiLetter(c)) {
            return false;
        }
    }
    for (char c : date) {
        if (!IsDigit(c) && c != '-' && c != '/' && c != '.') {
            return false;
        }
    }
    return IsDigit(fields[kFreq][0]) && IsDigit(date[0]) && AllDigits(fields[kTime]) &&
           IsCallShaped(fields[kOwnCall]);
}

// A line with one of the four report and exchange columns left empty, read
// by the shape of its fields: the worked call in its place, or one place
// earlier when a sent column is the empty one; the lone field on the short
// side is the report if it looks like one, else the exchange. A 3.0 line
// may end with its transmitter number, and then holds no call in the worked
// call's place. False when the line does not read so.
bool ReadOneFieldMissing(const std::vector<std::string_view>& fields, CabrilloLine& line) {
    const bool transmitter =
        fields.size() == kColumns && !IsCallShaped(fields[kWorkedCall]) && AllDigits(fields.back());
    if (fields.size() != kColumns - (transmitter ? 0 : 1) || !LeadingColumnsInPlace(fields)) {
        return false;
    }
    CabrilloQso& qso = line.qso;
    const auto text = [](std::string_view field) { return std::string(field); };
    std::string missing;
    if (IsCallShaped(fields[kWorkedCall])) {
        // Both sent columns, the call, one received column.
        const std::string_view lone = fields[kWorkedCall + 1];
        qso.sentRst = text(fields[kRstSent]);
        qso.sentExch = text(fields[kExchSent]);
        qso.rcvdCall = text(fields[kWorkedCall]);
        const bool report = IsReportShaped(lone);
        (report ? qso.rcvdRst : qso.rcvdExch) = text(lone);
        (report ? qso.rcvdExch : qso.rcvdRst).clear();
        missing = report ? "the exchange received" : "the report received";
    } else if (IsCallShaped(fields[kExchSent])) {
        // One sent column, the call, both received columns.
        const std::string_view lone = fields[kRstSent];
        const bool report = IsReportShaped(lone);
        qso.sentRst = report ? text(lone) : std::string();
        qso.sentExch = report ? std::string() : text(lone);
        qso.rcvdCall = text(fields[kExchSent]);
        qso.rcvdRst = text(fields[kWorkedCall]);
        qso.rcvdExch = text(fields[kWorkedCall + 1]);
        missing = report ? "the exchange sent" : "the report sent";
    } else {
        return false;
    }
    qso.transmitter = transmitter ? text(fields.back()) : std::string();
    line.note = "a field is missing: read by the shape of the fields, " + missing + " is empty";
    return true;
}

void ReadQsoFields(CabrilloLine& line, std::vector<std::string_view>& fields) {
    SplitFields(line.value, fields);
    CabrilloQso& qso = line.qso;
    std::string* columns[] = {&qso.freq,     &qso.mode,     &qso.date,       &qso.time,
                              &qso.sentCall, &qso.sentRst,  &qso.sentExch,   &qso.rcvdCall,
                              &qso.rcvdRst,  &qso.rcvdExch, &qso.transmitter};
    for (std::size_t i = 0; i < fields.size() && i <= kColumns; ++i) {
        columns[i]->append(fields[i].data(), fields[i].size()); // emptied by Reset
    }
    const bool counted = fields.size() == kColumns || fields.size() == kColumns + 1;
    if (!ReadOneFieldMissing(fields, line) && !counted) {
        line.problem = "the QSO line has " + std::to_string(fields.size()) +
                       " fields; it needs 10 (frequency, mode, date, time, own call, report "
                       "and exchange sent, call, report and exchange received) and may have a "
                       "transmitter number";
        return;
    }
    line.problem = ReadFrequency(qso);
}

bool IsAscii(std::string_view text) {
    return AsciiPrefix(text) == text.size();
}

// Empties every field of the line for the next one, keeping the texts'
// room: a log's lines are read into one CabrilloLine after another.
void Reset(CabrilloLine& line) {
    line.kind = CabrilloLine::Kind::kTag;
    line.number = 0;
    line.text.clear();
    line.tag.clear();
    line.value.clear();
    CabrilloQso& qso = line.qso;
    for (std::string* text :
         {&qso.freq, &qso.band, &qso.mode, &qso.date, &qso.time, &qso.sentCall, &qso.sentRst,
          &qso.sentExch, &qso.rcvdCall, &qso.rcvdRst, &qso.rcvdExch, &qso.transmitter}) {
        text->clear();
    }
    qso.freqHz = 0;
    qso.freqAsMHz = false;
    line.problem.clear();
    line.note.clear();
}

} // namespace

bool StartsLog(std::string_view line) {
    return TagOf(line) == "START-OF-LOG";
}

bool IsCabrillo(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end;
        const std::string_view line = bytes.substr(at, end - at);
        if (StartsLog(line)) {
            return true;
        }
        std::string upper;
        for (char c : line) {
            upper += AsciiUpper(c);
        }
        if (upper.find("<EOH>") != std::string::npos || upper.find("<EOR>") != std::string::npos) {
            return false;
        }
        at = end + 1;
    }
    return false;
}

CabrilloReader::CabrilloReader(ByteSource& source, TextEncoding encoding)
    : window_(source), encoding_(encoding) {}

bool CabrilloReader::NextRawLine(std::string& line) {
    window_.Forget(at_);
    if (!window_.Has(at_)) {
        return false;
    }
    std::size_t end = window_.Find('\n', at_);
    const std::size_t next = end == ByteWindow::npos ? ByteWindow::npos : end + 1;
    std::string_view raw =
        end == ByteWindow::npos ? window_.View(at_, ByteWindow::npos) : window_.View(at_, end);
    if (lineNumber_ == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF") {
        raw.remove_prefix(3);
    }
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    // ASCII reads the same in every encoding the reader takes.
    if (IsAscii(raw)) {
        line.assign(raw.data(), raw.size());
    } else {
        line = Utf8Text(raw, encoding_);
    }
    at_ = next;
    ++lineNumber_;
    return true;
}

void CabrilloReader::CountTrailingLines() {
    const std::size_t end = lineNumber_;
    std::string line;
    std::size_t text = 0;
    while (NextRawLine(line)) {
        if (!TrimBlanks(line).empty()) {
            ++text;
        }
    }
    if (text > 0) {
        notes_.push_back(std::to_string(text) + (text == 1 ? " line" : " lines") +
                         " of text after END-OF-LOG: (line " + std::to_string(end) +
                         ") are no part of the log and are ignored");
    }
}

bool CabrilloReader::Next(CabrilloLine& line) {
    if (ended_) {
        return false;
    }
    std::string& text = rawLine_;
    if (!started_) {
        // Remember where each line begins, to read START-OF-LOG: as a tag.
        std::size_t start = at_;
        while (NextRawLine(text)) {
            if (StartsLog(text)) {
                started_ = true;
                const std::size_t before = lineNumber_ - 1;
                if (before > 0) {
                    notes_.push_back("the " + std::to_string(before) +
                                     (before == 1 ? " line" : " lines") +
                                     " before START-OF-LOG: are no part of the log and are "
                                     "ignored");
                }
                at_ = start;
                --lineNumber_;
                break;
            }
            start = at_;
        }
        if (!started_) {
            ended_ = true;
            notes_.push_back("no START-OF-LOG: line");
            return false;
        }
    }
    while (NextRawLine(text)) {
        if (TrimBlanks(text).empty()) {
            continue;
        }
        Reset(line);
        line.number = lineNumber_;
        line.text = text;
        line.tag = TagOf(text);
        if (line.tag.empty()) {
            line.kind = CabrilloLine::Kind::kUnreadable;
            line.problem = "not a \"TAG: value\" line";
            return true;
        }
        const std::string_view trimmed = TrimBlanks(text);
        const std::string_view value = TrimBlanks(trimmed.substr(trimmed.find(':') + 1));
        line.value.assign(value.data(), value.size());
        const std::string_view tag = line.tag;
        if (tag == "QSO" || tag == "X-QSO") {
            line.kind = tag == "QSO" ? CabrilloLine::Kind::kQso : CabrilloLine::Kind::kXQso;
            ReadQsoFields(line, fields_);
        } else if (tag == "END-OF-LOG") {
            ended_ = true;
            CountTrailingLines();
        }
        return true;
    }
    ended_ = true;
    notes_.push_back("no END-OF-LOG: line; the log is read to the end of the file");
    return false;
}

const std::string* CabrilloLog::Find(std::string_view tag) const {
    for (const CabrilloLine& line : tags) {
        if (line.tag == tag) {
            return &line.value;
        }
    }
    return nullptr;
}

CabrilloLog ReadCabrilloLog(std::string_view bytes, TextEncoding encoding) {
    MemorySource source(bytes);
    CabrilloReader reader(source, encoding);
    CabrilloLog log;
    CabrilloLine line;
    while (reader.Next(line)) {
        if (!line.problem.empty()) {
            log.unreadable.push_back(line);
        }
        if (line.kind == CabrilloLine::Kind::kTag) {
            log.tags.push_back(std::move(line));
        } else if (line.kind != CabrilloLine::Kind::kUnreadable) {
            log.qsos.push_back(std::move(line));
        }
    }
    log.notes = reader.Notes();
    return log;
}

} // namespace stats::logs
