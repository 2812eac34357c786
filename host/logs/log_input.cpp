/*
 * Opens a log, from a file or from bytes in memory, and hands out its QSO records one LogEntry at
 * a time. Start reads the first 512 bytes to find a byte-order mark or refuse a non-text file. It
 * then surveys the whole text once for its encoding and kind, rewinds, and builds a CabrilloReader
 * or an AdifReader over the same source. The first record is read ahead in Start so that the
 * header's own call is known early, and Next hands it out first. The notes are complete only once
 * Next has returned false.
 */
#include "host/logs/log_input.h"

#include <utility>

#include "base/text.h"
#include "host/logs/adif_reader.h"
#include "host/logs/cabrillo_mapping.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/content_kind.h"
#include "host/logs/qso_mapping.h"
#include "host/logs/utf16_source.h"

namespace stats::logs {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
// Lines beyond this count are summed up in one closing note per kind.
constexpr std::size_t kListedLines = 10; // unreadable lines, and those read by
                                         // their shape, named one by one

std::string ReadStart(ByteSource& source, std::size_t size) {
    std::string start(size, '\0');
    std::size_t got = 0;
    // Read may return fewer bytes than asked, so this loops; a zero count means the end. A file
    // shorter than `size` gives just its bytes.
    while (got < size) {
        const std::size_t count = source.Read(&start[got], size - got);
        if (count == 0) {
            break;
        }
        got += count;
    }
    start.resize(got);
    return start;
}

// One pass over the text: is it valid UTF-8, and is it a Cabrillo log? A
// line that opens a log decides for Cabrillo; an ADIF header's or record's
// end before it decides for ADIF.
struct Survey {
    Utf8Check utf8;
    bool cabrillo = false;
};

// Reads the source to its end. Every byte feeds the UTF-8 check even after the kind is decided,
// while lines are gathered only until then. A line may cross pieces, so `line` carries the part
// read so far.
Survey SurveyText(ByteSource& source) {
    Survey survey;
    bool decided = false;
    bool first = true;
    std::string line; // the line so far, while undecided
    std::string chunk(kChunk, '\0');
    for (;;) {
        const std::size_t count = source.Read(&chunk[0], kChunk);
        if (count == 0) {
            break;
        }
        std::string_view piece(chunk.data(), count);
        survey.utf8.Take(piece);
        // A UTF-8 mark is dropped only for the line search, so START-OF-LOG: on the first line is
        // still seen; the UTF-8 check has already taken it.
        if (first && piece.substr(0, 3) == "\xEF\xBB\xBF") {
            piece.remove_prefix(3);
        }
        first = false;
        for (std::size_t at = 0; !decided && at < piece.size();) {
            std::size_t end = piece.find('\n', at);
            const bool whole = end != std::string_view::npos;
            end = whole ? end : piece.size();
            // Only a line's start can open a log; its end may hold <EOR>.
            if (line.size() < kChunk) {
                line.append(piece.substr(at, end - at));
            } else {
                line.replace(64, std::string::npos, piece.substr(at, end - at));
            }
            const std::string upper = AsciiUpper(line);
            if (upper.find("<EOH>") != std::string::npos ||
                upper.find("<EOR>") != std::string::npos) {
                decided = true;
            } else if (whole && StartsLog(line)) {
                decided = true;
                survey.cabrillo = true;
            }
            if (whole) {
                line.clear();
            }
            at = end + 1;
        }
    }
    // A last line with no line end is checked here, because the loop checks whole lines only.
    if (!decided && StartsLog(line)) {
        survey.cabrillo = true;
    }
    return survey;
}

} // namespace

LogReader::LogReader(std::unique_ptr<ByteSource> raw) : raw_(std::move(raw)) {}

LogReader::~LogReader() = default;

std::unique_ptr<LogReader> LogReader::Open(const std::string& path) {
    std::unique_ptr<LogReader> reader(new LogReader(std::make_unique<FileSource>(path)));
    reader->Start();
    return reader;
}

std::unique_ptr<LogReader> LogReader::FromBytes(std::string_view bytes) {
    std::unique_ptr<LogReader> reader(new LogReader(std::make_unique<MemorySource>(bytes)));
    reader->Start();
    return reader;
}

void LogReader::Start() {
    const std::string start = ReadStart(*raw_, 512);
    TextEncoding marked = TextEncoding::kUtf8;
    std::size_t markSize = 0;
    const bool hasMark = ByteOrderMark(start, marked, markSize);
    source_ = raw_.get();
    // A UTF-16 mark puts a Utf16Source over the raw bytes, and that source hands on UTF-8. A UTF-8
    // mark keeps the raw source. Only an unmarked file is checked by ContentKind.
    if (hasMark && marked != TextEncoding::kUtf8) {
        decoded_ = std::make_unique<Utf16Source>(*raw_, marked, markSize);
        source_ = decoded_.get();
    } else if (!hasMark) {
        if (const std::string kind = ContentKind(start); !kind.empty()) {
            throw LogError(LogProblem::kNotALog, "this is " + kind + ", not a log");
        }
    }
    // ReadStart and the survey both consume the source, so each is followed by a rewind to byte 0.
    source_->Rewind();
    const Survey survey = SurveyText(*source_);
    source_->Rewind();
    if (hasMark) {
        encoding_ = TextEncoding::kUtf8; // UTF-16 comes as UTF-8
        header_.encoding = EncodingName(marked);
    } else {
        // Without a mark, the text is taken as UTF-8 only when it is valid and holds a non-ASCII
        // byte. Pure ASCII reads as Windows-1251, which maps those bytes to the same characters.
        encoding_ = survey.utf8.Valid() && survey.utf8.AnyNonAscii() ? TextEncoding::kUtf8
                                                                     : TextEncoding::kCp1251;
        header_.encoding = EncodingName(encoding_);
    }

    // The first QSO line is read ahead, so header lines before it fill header_ before the caller
    // asks for it.
    if (survey.cabrillo) {
        header_.kind = LogKind::kCabrillo;
        cabrillo_ = std::make_unique<CabrilloReader>(*source_, encoding_);
        LogEntry entry;
        if (NextCabrillo(entry)) {
            first_ = std::make_unique<LogEntry>(std::move(entry));
        }
        return;
    }
    header_.kind = LogKind::kAdif;
    try {
        adif_ = std::make_unique<AdifReader>(*source_, encoding_);
    } catch (const AdifError& error) {
        // Only the AdifReader's "no <EOH>" refusal is reworded to say the text is neither format.
        // Every other error passes on unchanged through the rethrow.
        if (error.problem() == LogProblem::kNotALog &&
            std::string_view(error.what()).find("no <EOH>") != std::string_view::npos) {
            throw LogError(LogProblem::kNotALog,
                           "text that is neither a Cabrillo log (no line begins with "
                           "START-OF-LOG:) nor an ADIF file (no field tag begins it, and no "
                           "<EOH> ends a header)");
        }
        throw;
    }
    AdifRecord record;
    const bool any = adif_->Next(record);
    // OwnCallOf gets the first record too when there is one, and null for a log with no record.
    header_.ownCall = Utf8Text(OwnCallOf(adif_->Header(), any ? &record : nullptr), encoding_);
    if (any) {
        first_ = std::make_unique<LogEntry>(MapAdifRecord(record, encoding_));
    }
}

// Passes over header and unreadable lines until a QSO or X-QSO line. On the way it keeps the first
// CALLSIGN and the last CLAIMED-SCORE. The QSO line becomes the entry, numbered from 1 among QSO
// lines of both kinds.
bool LogReader::NextCabrillo(LogEntry& entry) {
    CabrilloLine line;
    while (cabrillo_->Next(line)) {
        switch (line.kind) {
        case CabrilloLine::Kind::kTag:
            if (line.tag == "CALLSIGN" && header_.ownCall.empty()) {
                header_.ownCall = AsciiUpper(line.value);
            } else if (line.tag == "CLAIMED-SCORE") {
                header_.claimedScore = line.value;
            }
            break;
        case CabrilloLine::Kind::kUnreadable:
            // The count keeps rising past kListedLines so that Next can name the rest in one note.
            if (++unreadableLines_ <= kListedLines) {
                notes_.push_back("line " + std::to_string(line.number) +
                                 " is ignored: " + line.problem);
            }
            break;
        case CabrilloLine::Kind::kXQso:
        case CabrilloLine::Kind::kQso:
            xQsoLines_ += line.kind == CabrilloLine::Kind::kXQso ? 1 : 0;
            if (!line.note.empty() && ++notedLines_ <= kListedLines) {
                notes_.push_back("line " + std::to_string(line.number) + ": " + line.note);
            }
            entry = MapCabrilloQso(line, ++qsoLines_);
            return true;
        }
    }
    return false;
}

bool LogReader::Next(LogEntry& entry) {
    // The record read ahead in Start comes first.
    if (first_) {
        entry = std::move(*first_);
        first_.reset();
        return true;
    }
    // done_ keeps the closing notes from being added twice when Next is called again after
    // returning false.
    if (done_) {
        return false;
    }
    if (adif_) {
        AdifRecord record;
        if (adif_->Next(record)) {
            entry = MapAdifRecord(record, encoding_);
            return true;
        }
        notes_.insert(notes_.end(), adif_->Notes().begin(), adif_->Notes().end());
    } else if (NextCabrillo(entry)) {
        return true;
    } else {
        // The reader's notes, such as text before or after the log, go in front of the per-line
        // notes gathered so far.
        notes_.insert(notes_.begin(), cabrillo_->Notes().begin(), cabrillo_->Notes().end());
        if (unreadableLines_ > kListedLines) {
            notes_.push_back("and " + std::to_string(unreadableLines_ - kListedLines) +
                             " more lines that are ignored");
        }
        if (notedLines_ > kListedLines) {
            notes_.push_back("and " + std::to_string(notedLines_ - kListedLines) +
                             " more lines with a field missing, read by the shape of the fields");
        }
        if (xQsoLines_ > 0) {
            notes_.push_back(std::to_string(xQsoLines_) +
                             (xQsoLines_ == 1 ? " X-QSO line is" : " X-QSO lines are") +
                             " left out of the score and not played");
        }
    }
    done_ = true;
    return false;
}

// The header is complete after FromBytes, because Start has read ahead. The notes are copied only
// after the loop, once Next has returned false.
InputLog ReadLog(std::string_view bytes) {
    const std::unique_ptr<LogReader> reader = LogReader::FromBytes(bytes);
    InputLog log;
    log.kind = reader->Header().kind;
    log.encoding = reader->Header().encoding;
    log.ownCall = reader->Header().ownCall;
    log.claimedScore = reader->Header().claimedScore;
    LogEntry entry;
    while (reader->Next(entry)) {
        log.entries.push_back(std::move(entry));
    }
    log.notes = reader->Notes();
    return log;
}

} // namespace stats::logs
