// Playing the entries of a log one by one, as the host reports QSOs, and
// accounting for every record: how the player read it and what the module
// answered.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/library/host_calls.h"
#include "host/logs/log_entry.h"
#include "host/player/answer_account.h"
#include "host/player/player_run.h"

namespace stats::player {

// The host's whole QSO for AddData0, with the own call it passes.
host::HostQso HostQsoOf(const std::string& ownCall, const PlayedQso& qso);

// AddData0 for one QSO: its answer, with what the call added to the
// rejected-QSO file in `newLines`.
using AddQsoCall = std::function<int(const PlayedQso& qso, std::string& newLines)>;

// Plays entries one at a time, so that a log can be streamed.
class LogPlayer {
  public:
    explicit LogPlayer(AddQsoCall add) : add_(std::move(add)) {}

    // The account of one entry: played through `add` when it can be, its
    // outcome told from the answer, with the region the module's rule gives
    // it. False when the module refused a QSO its rules store without
    // saying why: it takes no more (out of memory, or its rejected-QSO file
    // cannot be written), and the caller stops there.
    bool Play(const LogEntry& entry, RecordAccount& record);

    // QSOs passed to AddData0 so far.
    std::size_t Played() const { return played_; }

  private:
    AddQsoCall add_;
    AnswerAccount account_;
    std::size_t played_ = 0;
};

// Every record of a log in memory, in file order, up to the one at which
// the module stopped taking QSOs (which `stoppedAt` then names; else 0).
std::vector<RecordAccount> PlayEntries(const InputLog& log, const AddQsoCall& add,
                                       std::size_t* stoppedAt = nullptr);

} // namespace stats::player
