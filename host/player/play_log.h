// Playing the entries of a log one by one, as the host reports QSOs, and
// accounting for every record: how the player read it and what the module
// answered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/library/host_calls.h"
#include "host/player/log_entry.h"

namespace stats::player {

// The host's whole QSO for AddData0, with the own call it passes.
host::HostQso HostQsoOf(const std::string& ownCall, const PlayedQso& qso);

// AddData0 for one QSO: its answer, with what the call added to the
// rejected-QSO file in `newLines`.
using AddQsoCall = std::function<int(const PlayedQso& qso, std::string& newLines)>;

// Every record in file order: each playable one through `add`, its outcome
// told from the answer (AnswerAccount), and each one with the region the
// module's rule gives it.
std::vector<RecordAccount> PlayEntries(const InputLog& log, const AddQsoCall& add);

} // namespace stats::player
