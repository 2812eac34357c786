// A log entry as the tests of the readers compare it: the host's arguments
// as one line, the date-time through the module's own calendar arithmetic,
// then the note on the frequency; or why the entry is not played.
#pragma once

#include <cstdio>
#include <string>

#include "base/ole_date_time.h"
#include "host/logs/log_entry.h"

namespace stats::logs {

inline std::string Render(const LogEntry& entry) {
    if (!entry.playable) {
        return "not played: " + entry.record.reason;
    }
    const PlayedQso& q = entry.qso;
    CivilTime t{};
    char time[32] = "(no date-time)";
    if (ToCivilTime(q.time, t)) {
        std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
    }
    std::string line = q.workedCall + "|" + time + "|" + std::to_string(q.freqHz) + "|" + q.mode +
                       "|" + q.rstSent + "|" + q.rstRcvd + "|" + q.exchSent + "|" + q.exchRcvd +
                       "|" + q.countryPrefix + "|" + q.band;
    if (!entry.record.freqNote.empty()) {
        line += " (" + entry.record.freqNote + ")";
    }
    return line;
}

} // namespace stats::logs
