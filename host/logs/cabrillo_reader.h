// A reader of Cabrillo logs, versions 2.0 and 3.0: lines "TAG: value" from
// START-OF-LOG: to END-OF-LOG:, one QSO: line a QSO. Text before
// START-OF-LOG: (the e-mail a log came in) and after END-OF-LOG: is passed
// over with a note. Tags are case-insensitive; tabs and every Unicode space
// (the no-break space included) separate fields as blanks do. A QSO line
// with one report or exchange field left empty is read by the shape of its
// fields, with a note.
//
// CabrilloReader streams a log line by line; ReadCabrilloLog reads a whole
// log in memory and keeps every line it met, for a log checker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/logs/byte_source.h"
#include "host/logs/byte_window.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {

// The fields of a QSO: or X-QSO: line in the Velmora column order:
//   frequency, mode, date, time, own call, report and exchange sent,
//   worked call, report and exchange received, and in 3.0 perhaps a
//   transmitter number.
struct CabrilloQso {
    std::string freq;        // as written: kHz, or a band above 30 MHz ("50", "144", "1.2G")
    unsigned int freqHz = 0; // 0 when the line names a band only, or none
    std::string band;        // the band of the plan ("80m"); empty when none
    bool freqAsMHz = false;  // a frequency in no band as kHz that is one as MHz
    std::string mode;        // the mode code as written (CW, PH, DG, ...)
    std::string date;        // as written, YYYY-MM-DD
    std::string time;        // as written, HHMM
    std::string sentCall;
    std::string sentRst;
    std::string sentExch;
    std::string rcvdCall;
    std::string rcvdRst;
    std::string rcvdExch;
    std::string transmitter; // empty when the line has none
};

struct CabrilloLine {
    enum class Kind {
        kTag,        // a header line, START-OF-LOG: and END-OF-LOG: included
        kQso,        // a QSO: line
        kXQso,       // an X-QSO: line, which never counts for its own log
        kUnreadable, // a line of the log that is no "TAG: value" line
    };
    Kind kind = Kind::kTag;
    std::size_t number = 0; // the line's number in the file, from 1
    std::string text;       // the line as written, in UTF-8, without its line end
    std::string tag;        // upper case; "QSO" and "X-QSO" for QSO lines
    std::string value;      // the text after the colon, blanks trimmed
    CabrilloQso qso;        // for kQso and kXQso, as far as the line goes
    // Why the line cannot be read: for kUnreadable, and for a QSO line whose
    // fields are wrong. Empty for a line read in full.
    std::string problem;
    // What was assumed to read a QSO line that is not as it should be, one
    // field left empty, say; the line is read and counts. Empty when nothing
    // was.
    std::string note;
};

class CabrilloReader {
  public:
    // `encoding` is the one texts are converted from (a UTF-16 log comes as
    // UTF-8 through Utf16Source).
    explicit CabrilloReader(ByteSource& source, TextEncoding encoding = TextEncoding::kUtf8);

    // The next line of the log proper that is not blank; false after
    // END-OF-LOG: or at the end of the file.
    bool Next(CabrilloLine& line);

    // Things worth telling the user that do not stop the reading (text
    // before and after the log, no END-OF-LOG:); complete once Next has
    // returned false.
    const std::vector<std::string>& Notes() const { return notes_; }

  private:
    bool NextRawLine(std::string& line);
    void CountTrailingLines();

    ByteWindow window_;
    TextEncoding encoding_;
    std::size_t at_ = 0;
    std::size_t lineNumber_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::vector<std::string> notes_;
    std::string rawLine_;                  // the line being read, its room kept from line to line
    std::vector<std::string_view> fields_; // the QSO line's fields, likewise
};

// A whole log, for a log checker.
struct CabrilloLog {
    std::vector<CabrilloLine> tags;       // header lines in file order, each with its value
    std::vector<CabrilloLine> qsos;       // QSO: and X-QSO: lines in file order
    std::vector<CabrilloLine> unreadable; // lines that cannot be read, QSO lines included
    std::vector<std::string> notes;

    // The value of the first tag of this (upper-case) name, or null.
    const std::string* Find(std::string_view tag) const;
};

CabrilloLog ReadCabrilloLog(std::string_view bytes, TextEncoding encoding = TextEncoding::kUtf8);

// True for the line that opens a log: START-OF-LOG: in any case, blanks
// before it allowed.
bool StartsLog(std::string_view line);

// True when a line of the text opens a log (StartsLog) before any <EOH> or
// <EOR> of an ADIF file.
bool IsCabrillo(std::string_view bytes);

} // namespace stats::logs
