// Everything one run of the player learned: what the log held, what the
// module answered for each of its records, and the module's summary. The
// console lines and the report file are made from this alone, and so can any
// other view of a run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/ole_date_time.h"
#include "host/logs/log_entry.h"

namespace stats::player {

// The log readers' words, as the player uses them.
using logs::InputLog;
using logs::LogEntry;
using logs::LogHeader;
using logs::LogKind;
using logs::PlayedQso;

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

// One QSO record of the log: what the reader made of it (texts in UTF-8)
// and what became of it.
struct RecordAccount : logs::RecordAsRead {
    RecordAccount() = default;
    explicit RecordAccount(const logs::RecordAsRead& read) : logs::RecordAsRead(read) {}

    RecordOutcome outcome = RecordOutcome::kNotPlayed;
    // `reason` is also set for kRefusedWithLine and kRefusedNoRegion; for
    // kAlreadyHeld it names the record that held it first.
    std::string region; // the region the module's rule gives a home-country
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
    // The record at which the module stopped taking QSOs (out of memory):
    // the records after it were not read. 0 when it took every one.
    std::size_t stoppedAt = 0;
    std::size_t played = 0; // QSOs passed to AddData0
};

// The log's file name without its folders, as the report and the page show
// it, so that they read the same wherever the log was played from.
inline std::string LogFileName(const PlayerRun& run) {
    const std::size_t slash = run.logFile.find_last_of("\\/");
    return slash == std::string::npos ? run.logFile : run.logFile.substr(slash + 1);
}

} // namespace stats::player
