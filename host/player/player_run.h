// Everything one run of the player learned: what the log held, what the
// module answered for each of its records, and the module's summary. The
// console lines and the report file are made from this alone, and so can any
// other view of a run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/ole_date_time.h"

namespace stats::player {

enum class LogKind { kAdif, kCabrillo };

// What became of one QSO record of the log.
enum class RecordOutcome {
    kNotPlayed,       // the player could not make a QSO of it; `reason` says why
    kAccepted,        // AddData0 answered 1 and stored the QSO
    kRefusedWithLine, // AddData0 answered 0 and wrote a line to the rejected-QSO
                      // file; `reason` is the line's reason ("No RX number")
    kRefusedNoRegion, // AddData0 answered 0 without a line: a home-country call
                      // that names no region
    kAlreadyHeld,     // AddData0 answered 1 for a QSO it held already
};

// One QSO record of the log. Texts are the log's bytes (Windows-1251).
struct RecordAccount {
    std::size_t number = 0; // from 1, among the QSO records of the file
    std::string place;      // where it stands: "offset 1234" (ADIF), "line 23" (Cabrillo)
    std::string call;       // the worked callsign as written
    COleDateTime time{0.0, COleDateTime::invalid}; // UTC; not valid when the record has none
    std::string timeAsWritten;                     // the date and time as the log writes them
    std::string band;                              // the host's band name; empty when none
    std::string mode;                              // the host's mode name
    unsigned int freqHz = 0;                       // as played; 0 when none
    std::string name; // the operator's name the log gives (ADIF NAME), if any
    RecordOutcome outcome = RecordOutcome::kNotPlayed;
    std::string reason;   // for kNotPlayed, kRefusedWithLine and kRefusedNoRegion;
                          // for kAlreadyHeld, which record held it first
    std::string freqNote; // how FREQ was read when not as MHz, or why it became 0
    std::string region;   // the region the module's rule gives a home-country
                          // call; empty for another country or no region
};

struct PlayerRun {
    std::string ownCall; // as passed to ResetStats0
    std::string logFile; // as the user named it
    LogKind kind = LogKind::kAdif;
    std::string claimedScore; // a Cabrillo log's CLAIMED-SCORE as written; empty when none
    std::string summaryText;  // GetResult0's text, byte for byte
    int result = 0;           // what GetResult0 put in its integer: the score, -1 in report mode
    int score = -1;           // the summary's Score line; -1 when it has none
    int stored = -1;          // the summary's Total QSOs, the QSOs the module holds; -1 when none
    std::vector<RecordAccount> records; // every QSO record of the log, in file order
};

// The log's file name without its folders, as the report and the page show
// it, so that they read the same wherever the log was played from.
inline std::string LogFileName(const PlayerRun& run) {
    const std::size_t slash = run.logFile.find_last_of("\\/");
    return slash == std::string::npos ? run.logFile : run.logFile.substr(slash + 1);
}

} // namespace stats::player
