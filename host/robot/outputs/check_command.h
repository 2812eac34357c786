// The check from the store to its outputs: every counting log read again
// from its stored bytes, cross-checked, then rendered as files in a folder
// and as the publication the web server shows.
#pragma once

#include <string>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/outputs/check_outputs.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {

// The logs read and cross-checked; the contest keeps the rules for its
// outputs.
CheckedContest CheckLogs(const std::vector<StoredLog>& stored, const CheckRules& rules);
// The store's counting logs, read one at a time: only what the check needs
// of each stays in memory.
CheckedContest CheckStore(LogStore& store, const CheckRules& rules);

// What the check command does after the check: DIR/ubn.csv, results.csv,
// clocks.csv, results.html and ubn/<CALL>.txt and .html (DIR created when missing), and
// the publication into the store, each log's bytes
// read once more for its report. The files are written beside the earlier
// ones and put in place after the publication (OutputFolder); the
// publication goes into the store as it is rendered, a batch of logs at a
// time, and is switched to at the end (PublicationWriter), so that neither is
// ever whole in memory. Throws
// std::runtime_error naming a file that cannot be written, StoreError when
// the store fails, WorkInterrupted when a signal stopped it: each leaving
// the earlier files and publication as they were.
// The files are in `lang`; the store keeps the reports as data, which the
// web renders in its reader's language.
void WriteAndPublish(const CheckedContest& contest, LogStore& store, const std::string& dir,
                     Lang lang = Lang::kRu);

// The publication of a check whose logs are `stored` (parallel to the
// contest's), into the store in the same way, without files. Other
// writers (uploads) go on meanwhile, between its parts.
void PublishCheck(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                  LogStore& store);

} // namespace stats::robot
