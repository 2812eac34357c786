// What the log readers make of a file: for each QSO record the host's
// arguments, or why the record cannot be played, and the log's own details.
#pragma once

#include <string>
#include <vector>

#include "base/ole_date_time.h"
#include "host/player/player_run.h"

namespace stats::player {

// The arguments the host passes to AddData0 for one QSO besides the own
// call. Numbers are positions in the host's 33-argument QSO list.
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

struct LogEntry {
    bool playable = false; // else record.reason says why not
    PlayedQso qso;         // filled as far as the record goes
    // The record's account so far: where it stands, what it says, how its
    // frequency was read; the outcome follows when it is played.
    RecordAccount record;
};

struct InputLog {
    LogKind kind = LogKind::kAdif;
    std::string ownCall;      // the log's own callsign; empty when it names none
    std::string claimedScore; // Cabrillo's CLAIMED-SCORE as written
    std::vector<LogEntry> entries;
    // Things worth telling the user that do not stop the playing.
    std::vector<std::string> notes;
};

} // namespace stats::player
