#include "host/logs/adif_reader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/text.h"

namespace stats::logs {
namespace {

constexpr std::size_t kNoLength = std::numeric_limits<std::size_t>::max();
// Any length beyond this is as good as infinite: no file is that long.
constexpr std::size_t kLongest = kNoLength / 16;

bool IsNameByte(unsigned char c) {
    // Field names are printable ASCII without the ADI delimiters.
    return c > 0x20 && c < 0x7F && c != '<' && c != '>' && c != ':' && c != ',' && c != '{' &&
           c != '}';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string Place(std::size_t record, std::size_t at) {
    const std::string where = record == 0 ? "header" : "record " + std::to_string(record);
    return where + " (offset " + std::to_string(at) + "): ";
}

[[noreturn]] void Fail(std::size_t record, std::size_t at, const std::string& what) {
    throw AdifError(LogProblem::kBroken, Place(record, at) + what);
}

} // namespace

struct AdifReader::Tag {
    std::string name;               // upper case
    std::size_t length = kNoLength; // kNoLength for <EOH>, <EOR> and other bare tags
    std::size_t end = 0;            // just past the '>'
};

enum class AdifReader::TagProblem {
    kNone,
    kCutOff,    // the file ends inside the tag
    kNotATag,   // '<' followed by something that is no field name
    kBadLength, // a name, then a length that is not a number
};

const std::string* AdifRecord::Find(std::string_view name) const {
    for (const AdifField& field : fields) {
        if (field.name == name) {
            return &field.data;
        }
    }
    return nullptr;
}

// Reads the tag whose '<' is at `at`: <NAME>, <NAME:LENGTH> or <NAME:LENGTH:TYPE>.
AdifReader::TagProblem AdifReader::ParseTag(std::size_t at, Tag& tag) {
    std::size_t i = at + 1;
    tag.name.clear();
    while (window_.Has(i) && window_.At(i) != ':' && window_.At(i) != '>') {
        if (!IsNameByte(static_cast<unsigned char>(window_.At(i)))) {
            return TagProblem::kNotATag;
        }
        tag.name += AsciiUpper(window_.At(i));
        ++i;
    }
    if (!window_.Has(i)) {
        return TagProblem::kCutOff;
    }
    if (tag.name.empty()) {
        return TagProblem::kNotATag;
    }
    if (window_.At(i) == '>') {
        tag.length = kNoLength;
        tag.end = i + 1;
        return TagProblem::kNone;
    }
    ++i; // the ':' before the length
    std::size_t length = 0;
    bool digits = false;
    for (; window_.Has(i) && IsDigit(window_.At(i)); ++i) {
        digits = true;
        if (length <= kLongest) {
            length = length * 10 + static_cast<std::size_t>(window_.At(i) - '0');
        }
    }
    if (window_.Has(i) && window_.At(i) == ':' && digits) {
        ++i; // a data type indicator follows; it is not needed here
        while (window_.Has(i) && window_.At(i) != '>' && window_.At(i) != '<') {
            ++i;
        }
    }
    if (!window_.Has(i)) {
        return TagProblem::kCutOff;
    }
    if (!digits || window_.At(i) != '>') {
        return TagProblem::kBadLength;
    }
    tag.length = std::min(length, kLongest);
    tag.end = i + 1;
    return TagProblem::kNone;
}

// The tag as written, shortened for a message.
std::string AdifReader::Quote(std::size_t at) {
    const std::string_view start = window_.View(at, at + 41);
    std::size_t end = start.find('>');
    end = end == std::string_view::npos ? start.size() : end + 1;
    std::string text(start.substr(0, std::min<std::size_t>(end, 40)));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return "\"" + text + (end > 40 ? "...\"" : "\"");
}

void AdifReader::FailOnTag(TagProblem problem, std::size_t record, std::size_t at) {
    switch (problem) {
    case TagProblem::kNone:
    case TagProblem::kCutOff:
        break;
    case TagProblem::kNotATag:
        Fail(record, at, Quote(at) + " is not a field tag");
    case TagProblem::kBadLength:
        Fail(record, at, "the tag " + Quote(at) + " has no valid data length");
    }
    Fail(record, at, "the tag " + Quote(at) + " is cut off by the end of the file");
}

bool AdifReader::StartsTag(std::size_t at) {
    Tag tag;
    return window_.Has(at) && window_.At(at) == '<' && ParseTag(at, tag) == TagProblem::kNone;
}

std::size_t AdifReader::NextNonBlank(std::size_t at) {
    while (window_.Has(at) && IsBlank(window_.At(at))) {
        ++at;
    }
    return window_.Has(at) ? at : ByteWindow::npos;
}

// Takes the data of a field tag, or fails when they run past the end. A
// length that leaves the reading in the middle of text, where the next tag
// should begin, is mended when a reading that fits is at hand.
std::string AdifReader::TakeData(const Tag& tag, std::size_t record, std::size_t at) {
    if (tag.length == 0) {
        return std::string();
    }
    std::size_t end = tag.end + tag.length;
    if (!window_.Has(end - 1)) {
        const std::size_t left = window_.View(tag.end, end).size();
        Fail(record, at,
             "the data of " + Quote(at) + " run past the end of the file (" + std::to_string(left) +
                 (left == 1 ? " byte" : " bytes") + " left)");
    }
    const std::size_t next = NextNonBlank(end);
    if (next != ByteWindow::npos && window_.At(next) != '<') {
        std::size_t mended = end;
        // Some programs count a UTF-8 text's length in characters.
        if (encoding_ == TextEncoding::kUtf8) {
            std::size_t i = tag.end;
            for (std::size_t chars = 0; chars < tag.length && window_.Has(i); ++chars) {
                ++i;
                while (window_.Has(i) &&
                       (static_cast<unsigned char>(window_.At(i)) & 0xC0) == 0x80) {
                    ++i;
                }
            }
            const std::size_t after = NextNonBlank(i);
            if (i != end && (after == ByteWindow::npos || window_.At(after) == '<')) {
                mended = i;
            }
        }
        // Others count a length that runs into the next tag.
        for (std::size_t i = tag.end; mended == end && i < end; ++i) {
            if (window_.At(i) == '<' && StartsTag(i)) {
                mended = i;
            }
        }
        if (mended != end) {
            ++mended_;
            end = mended;
        }
    }
    return std::string(window_.View(tag.end, end));
}

// A header that begins with text: it ends at the first <EOH> tag. A '<'
// that begins no tag is part of the text; well-formed fields are kept.
void AdifReader::ReadTextHeader(std::size_t at) {
    for (;;) {
        at = window_.Find('<', at);
        if (at == ByteWindow::npos) {
            throw AdifError(LogProblem::kNotALog,
                            "not an ADIF file: it does not begin with a field tag, and no <EOH> "
                            "ends a header");
        }
        Tag tag;
        if (ParseTag(at, tag) != TagProblem::kNone) {
            ++at;
            continue;
        }
        if (tag.length == kNoLength) {
            if (tag.name == "EOH") {
                at_ = tag.end;
                return;
            }
            ++at;
            continue;
        }
        std::string data = TakeData(tag, 0, at);
        at = tag.end + data.size();
        header_.push_back({tag.name, std::move(data)});
    }
}

AdifReader::AdifReader(ByteSource& source, TextEncoding encoding)
    : window_(source), encoding_(encoding) {
    std::size_t at = window_.View(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    at = NextNonBlank(at);
    if (at == ByteWindow::npos) {
        throw AdifError(LogProblem::kNotALog, "not an ADIF file: it holds no data");
    }
    if (window_.View(at, at + 5) == "<?xml") {
        throw AdifError(LogProblem::kNotALog,
                        "not an ADI file: this is XML (ADX); export the log as .adi");
    }
    at_ = at;
    if (window_.At(at) != '<') {
        ReadTextHeader(at);
        headerDone_ = true;
    }
}

bool AdifReader::Next(AdifRecord& record) {
    record = AdifRecord();
    record.number = records_ + 1;
    window_.Forget(at_);
    while (!ended_) {
        // Anything between a field's data and the next tag is ignored.
        std::size_t at = window_.Find('<', at_);
        if (at == ByteWindow::npos) {
            ended_ = true;
            break;
        }
        Tag tag;
        if (const TagProblem problem = ParseTag(at, tag); problem != TagProblem::kNone) {
            FailOnTag(problem, record.number, at);
        }
        if (record.fields.empty()) {
            record.offset = at;
        }
        if (tag.length != kNoLength) {
            std::string data = TakeData(tag, record.number, at);
            at_ = tag.end + data.size();
            record.fields.push_back({tag.name, std::move(data)});
            continue;
        }
        at_ = tag.end;
        if (tag.name == "EOR") {
            if (!record.fields.empty()) { // an empty record is no QSO
                ++records_;
                return true;
            }
        } else if (tag.name == "EOH") {
            // A header whose first field comes right at the start of the file.
            if (headerDone_ || records_ > 0) {
                Fail(record.number, at, "<EOH> after the header or the first record");
            }
            header_ = std::move(record.fields);
            record.fields.clear();
            headerDone_ = true;
        }
        // Any other tag without a length is a marker with nothing to read:
        // LoTW's <APP_LoTW_EOF>, another program's <EOF>.
    }
    if (!record.fields.empty()) {
        notes_.push_back("record " + std::to_string(record.number) +
                         " has no <EOR> before the end of the file; it is read all the same");
        ++records_;
        return true;
    }
    if (mended_ > 0) {
        notes_.push_back(std::to_string(mended_) +
                         (mended_ == 1 ? " field's data length does" : " fields' data lengths do") +
                         " not fit the data; read up to the next tag");
        mended_ = 0;
    }
    return false;
}

AdifLog ReadAdif(std::string_view bytes) {
    MemorySource source(bytes);
    AdifReader reader(source);
    AdifLog log;
    AdifRecord record;
    while (reader.Next(record)) {
        log.records.push_back(std::move(record));
    }
    log.header = reader.Header();
    log.notes = reader.Notes();
    return log;
}

} // namespace stats::logs
