// A log file as the player plays it, whatever its format and encoding: a
// Cabrillo log (a line begins with START-OF-LOG:) or an ADIF file, in UTF-8,
// Windows-1251 or UTF-16 with a byte-order mark.
//
// LogReader streams: it reads the file twice (once to learn its encoding
// and format, once to read it) and holds one record at a time, so a log of
// any length can be played in a 32-bit process. ReadLog reads a whole text
// in memory, for small logs and tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/logs/byte_source.h"
#include "host/logs/log_entry.h"
#include "host/logs/log_error.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {

class AdifReader;
class CabrilloReader;

class LogReader {
  public:
    // Opens the file and reads as far as its first QSO record. Throws
    // LogError: a missing file, a folder, no permission, a failed read
    // (LogProblem tells them apart), a file that is no log, with a message
    // that says what it is ("a ZIP archive", "an empty file"), and a broken
    // ADIF file, with the place.
    static std::unique_ptr<LogReader> Open(const std::string& path);
    // The same for bytes in memory, which must outlive the reader.
    static std::unique_ptr<LogReader> FromBytes(std::string_view bytes);

    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    const LogHeader& Header() const { return header_; }

    // The next QSO record, in file order; false after the last. Throws
    // LogError for an ADIF file that breaks off.
    bool Next(LogEntry& entry);

    // Things worth telling the user that do not stop the playing; complete
    // once Next has returned false.
    const std::vector<std::string>& Notes() const { return notes_; }

  private:
    explicit LogReader(std::unique_ptr<ByteSource> raw);
    void Start();
    bool NextCabrillo(LogEntry& entry);

    std::unique_ptr<ByteSource> raw_;
    std::unique_ptr<ByteSource> decoded_; // UTF-16 as UTF-8; else null
    ByteSource* source_ = nullptr;        // what the readers read
    TextEncoding encoding_ = TextEncoding::kCp1251;
    LogHeader header_;
    std::unique_ptr<AdifReader> adif_;
    std::unique_ptr<CabrilloReader> cabrillo_;
    std::unique_ptr<LogEntry> first_; // read ahead for the own call
    std::size_t qsoLines_ = 0;
    std::size_t xQsoLines_ = 0;
    std::size_t unreadableLines_ = 0;
    std::size_t notedLines_ = 0; // QSO lines read with a note (CabrilloLine::note)
    std::vector<std::string> notes_;
    bool done_ = false;
};

// Reads a whole log in memory; throws LogError as LogReader does.
InputLog ReadLog(std::string_view bytes);

} // namespace stats::logs
