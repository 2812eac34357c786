// What became of one QSO record of the log: how the reader saw it and what
// the module answered for it.
#pragma once

#include <string>

#include "host/logs/log_entry.h"

namespace stats::player {

// The log readers' words, as the player uses them.
using logs::InputLog;
using logs::LogEntry;
using logs::LogHeader;
using logs::LogKind;
using logs::PlayedQso;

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

} // namespace stats::player
