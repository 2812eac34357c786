#include "host/logs/cabrillo_reader.h"

#include <utility>

#include "base/text.h"
#include "host/logs/frequency.h"
#include "rules/band_plan.h"

namespace stats::logs {
namespace {

// The tag of a "TAG: value" line in upper case, or empty for any other line.
std::string TagOf(std::string_view line) {
    line = TrimWhiteSpace(line);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::string();
    }
    std::string tag;
    for (char c : line.substr(0, colon)) {
        if (IsWhiteSpace(c)) {
            return std::string();
        }
        tag += AsciiUpper(c);
    }
    return tag;
}

// Views of `text`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    fields.reserve(12); // a QSO line's columns, at one allocation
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
            fields.push_back(text.substr(start, at - start));
        }
    }
    return fields;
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
    std::string upper;
    for (char c : qso.freq) {
        upper += AsciiUpper(c);
    }
    for (const Designator& designator : kDesignators) {
        if (std::string_view(upper) == designator.name) {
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

void ReadQsoFields(CabrilloLine& line) {
    const std::vector<std::string_view> fields = Fields(line.value);
    CabrilloQso& qso = line.qso;
    std::string* columns[] = {&qso.freq,     &qso.mode,     &qso.date,       &qso.time,
                              &qso.sentCall, &qso.sentRst,  &qso.sentExch,   &qso.rcvdCall,
                              &qso.rcvdRst,  &qso.rcvdExch, &qso.transmitter};
    for (std::size_t i = 0; i < fields.size() && i <= kColumns; ++i) {
        columns[i]->assign(fields[i].data(), fields[i].size());
    }
    if (fields.size() < kColumns || fields.size() > kColumns + 1) {
        line.problem = "the QSO line has " + std::to_string(fields.size()) +
                       " fields; it needs 10 (frequency, mode, date, time, own call, report "
                       "and exchange sent, call, report and exchange received) and may have a "
                       "transmitter number";
        return;
    }
    line.problem = ReadFrequency(qso);
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Empties every field of the line for the next one, keeping the texts'
// room: a log's lines are read into one CabrilloLine after another.
void Reset(CabrilloLine& line) {
    line.kind = CabrilloLine::Kind::kTag;
    line.number = 0;
    line.text.clear();
    line.tag.clear();
    line.value.clear();
    line.qso = CabrilloQso();
    line.problem.clear();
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
        if (!TrimWhiteSpace(line).empty()) {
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
        if (TrimWhiteSpace(text).empty()) {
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
        const std::string_view trimmed = TrimWhiteSpace(text);
        const std::string_view value = TrimWhiteSpace(trimmed.substr(trimmed.find(':') + 1));
        line.value.assign(value.data(), value.size());
        const std::string_view tag = line.tag;
        if (tag == "QSO" || tag == "X-QSO") {
            line.kind = tag == "QSO" ? CabrilloLine::Kind::kQso : CabrilloLine::Kind::kXQso;
            ReadQsoFields(line);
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
