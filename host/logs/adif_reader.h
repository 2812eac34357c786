// A reader of ADIF 3 files in the ADI form: field tags with data lengths, an
// optional header ended by <EOH>, records ended by <EOR>. Other tags without
// a length (end-of-file markers and the like) are passed over wherever they
// stand. The data are bytes of the file's encoding, taken by their length;
// a length that evidently does not fit (counted in characters rather than
// bytes, or running into the next tag) is mended with a note.
//
// AdifReader streams: it holds the header and one record at a time, never
// the file. ReadAdif reads a whole text in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/logs/byte_source.h"
#include "host/logs/byte_window.h"
#include "host/logs/log_error.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {

struct AdifField {
    std::string name; // upper case: ADIF field names are case-insensitive
    std::string data;
};

struct AdifRecord {
    std::size_t number = 0; // from 1, in file order
    std::size_t offset = 0; // of the record's first tag in the file
    std::vector<AdifField> fields;

    // The data of the first field of this (upper-case) name, or null.
    const std::string* Find(std::string_view name) const;
};

// A file that cannot be read as ADIF: not ADIF at all (kNotALog), or broken
// off (kBroken); the message names the record (or the header) and the byte
// offset where the reading stopped.
class AdifError : public LogError {
  public:
    AdifError(LogProblem problem, const std::string& message) : LogError(problem, message) {}
};

class AdifReader {
  public:
    // Reads the header, if any. `encoding` tells how lengths may be mended:
    // in a UTF-8 file a length may count characters. Throws AdifError.
    explicit AdifReader(ByteSource& source, TextEncoding encoding = TextEncoding::kCp1251);

    const std::vector<AdifField>& Header() const { return header_; }

    // The next record with at least one field; false after the last.
    // Throws AdifError for a tag cut off by the end of the file, a length
    // that is no number, and data that run past the end of the file.
    bool Next(AdifRecord& record);

    // Things worth telling the user that do not stop the reading; complete
    // once Next has returned false.
    const std::vector<std::string>& Notes() const { return notes_; }

  private:
    struct Tag;
    enum class TagProblem;
    TagProblem ParseTag(std::size_t at, Tag& tag);
    std::string Quote(std::size_t at);
    [[noreturn]] void FailOnTag(TagProblem problem, std::size_t record, std::size_t at);
    std::string TakeData(const Tag& tag, std::size_t record, std::size_t at);
    bool StartsTag(std::size_t at);
    std::size_t NextNonBlank(std::size_t at);
    void ReadTextHeader(std::size_t at);

    ByteWindow window_;
    TextEncoding encoding_;
    std::vector<AdifField> header_;
    std::vector<std::string> notes_;
    std::size_t at_ = 0;
    std::size_t records_ = 0;
    std::size_t mended_ = 0;
    bool headerDone_ = false;
    bool ended_ = false;
};

struct AdifLog {
    std::vector<AdifField> header; // the fields of the header, if it has any
    std::vector<AdifRecord> records;
    std::vector<std::string> notes;
};

// Reads a whole ADI text (as bytes, no encoding implied). Throws AdifError.
AdifLog ReadAdif(std::string_view bytes);

} // namespace stats::logs
