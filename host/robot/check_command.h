// The check from the store to its outputs: every counting log read again
// from its stored bytes, cross-checked, then rendered as files in a folder
// and as the publication the web server shows.
#pragma once

#include <string>
#include <vector>

#include "host/robot/check_outputs.h"
#include "host/robot/cross_check.h"
#include "host/robot/log_store.h"

namespace stats::robot {

// The logs as read and their results, parallel to the stored logs given.
struct CheckedContest {
    std::vector<SubmittedLog> logs;
    std::vector<LogResult> results;
};

CheckedContest CheckLogs(const std::vector<StoredLog>& stored, const CheckRules& rules);

Publication RenderPublication(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                              PageLinks links);

// DIR/ubn.csv, DIR/results.csv, DIR/results.html and DIR/ubn/<CALL>.txt and
// .html, DIR created when missing. Throws std::runtime_error naming the file
// that cannot be written.
void WriteCheckOutputs(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                       const std::string& dir);

} // namespace stats::robot
