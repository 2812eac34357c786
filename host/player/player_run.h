// Everything one run of the player learned: what the log held, what the
// module answered for its records (tallied as they were played), and the
// module's summary. The console lines, the report's head and the page are
// made from this alone, and so can any other view of a run.
#pragma once

#include <cstddef>
#include <string>

#include "host/player/record_account.h"
#include "host/player/run_tally.h"

namespace stats::player {

struct PlayerRun {
    std::string ownCall; // as passed to ResetStats0
    std::string logFile; // as the user named it
    LogKind kind = LogKind::kAdif;
    std::string claimedScore; // a Cabrillo log's CLAIMED-SCORE as written; empty when none
    std::string summaryText;  // GetResult0's text, byte for byte
    int result = 0;           // what GetResult0 put in its integer: the score, -1 in report mode
    int score = -1;           // the summary's Score line; -1 when it has none
    int stored = -1;          // the summary's Total QSOs, the QSOs the module holds; -1 when none
    RunTally tally;           // every QSO record of the log, taken in file order
    // The record at which the module stopped taking QSOs (out of memory),
    // or at which the player itself ran out of memory (`playerOutOfMemory`):
    // the records after it were not read. 0 when it took every one.
    std::size_t stoppedAt = 0;
    bool playerOutOfMemory = false;
    std::size_t played = 0; // QSOs passed to AddData0
};

// The log's file name without its folders, as the report and the page show
// it, so that they read the same wherever the log was played from.
inline std::string LogFileName(const PlayerRun& run) {
    const std::size_t slash = run.logFile.find_last_of("\\/");
    return slash == std::string::npos ? run.logFile : run.logFile.substr(slash + 1);
}

} // namespace stats::player
