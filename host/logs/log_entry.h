// What the log readers make of a file: for each QSO record the host's
// arguments, or why the record cannot be played, and the log's own details.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/ole_date_time.h"

namespace stats::logs {

enum class LogKind { kAdif, kCabrillo };

// The arguments the host passes to AddData0 for one QSO besides the own
// call. Numbers are positions in the host's 33-argument QSO list. Texts are
// in the host's code page, Windows-1251.
struct PlayedQso {
    std::string workedCall;    // 2
    COleDateTime time;         // 3
    unsigned int freqHz = 0;   // 8: 0 when the log has none
    std::string mode;          // 9: as the host names it
    std::string rstSent;       // 10
    std::string rstRcvd;       // 11
    std::string exchSent;      // 12
    std::string exchRcvd;      // 13
    std::string countryPrefix; // 23
    std::string band;          // 32
};

// One QSO record as the reader saw it. Texts are UTF-8, as written in the
// log whatever its encoding, so that a page can show every name.
struct RecordAsRead {
    std::size_t number = 0; // from 1, among the QSO records of the file
    std::size_t line = 0;   // the file's line number of a Cabrillo QSO line; 0 for ADIF
    std::string place;      // where it stands: "offset 1234" (ADIF), "line 23" (Cabrillo)
    std::string call;       // the worked callsign as written
    COleDateTime time{0.0, COleDateTime::invalid}; // UTC; not valid when the record has none
    std::string timeAsWritten;                     // the date and time as the log writes them
    std::string band;                              // the host's band name; empty when none
    std::string mode;                              // the host's mode name
    unsigned int freqHz = 0;                       // as played; 0 when none
    std::string name;     // the operator's name the log gives (ADIF NAME), if any
    std::string reason;   // why the record cannot be played; empty when it can
    std::string freqNote; // how FREQ was read when not as MHz, or why it became 0
    // Characters of the host's texts that Windows-1251 cannot hold, each
    // sent as '?'.
    std::size_t replacedChars = 0;
};

struct LogEntry {
    bool playable = false; // else record.reason says why not
    PlayedQso qso;         // filled as far as the record goes
    RecordAsRead record;
};

// The log's own details, known before its first QSO record.
struct LogHeader {
    LogKind kind = LogKind::kAdif;
    std::string encoding;     // "UTF-8", "Windows-1251", "UTF-16LE", "UTF-16BE"
    std::string ownCall;      // the log's own callsign, upper case; empty when it names none
    std::string claimedScore; // Cabrillo's CLAIMED-SCORE as written
};

// A whole log in memory, for small logs and tests.
struct InputLog {
    LogKind kind = LogKind::kAdif;
    std::string encoding;
    std::string ownCall;
    std::string claimedScore;
    std::vector<LogEntry> entries;
    // Things worth telling the user that do not stop the playing.
    std::vector<std::string> notes;
};

} // namespace stats::logs
