// The check's first stage: a submitted log's QSO lines as the check needs
// them, read by the player's Cabrillo reader.
#pragma once

#include <string_view>

#include "host/robot/check/check_types.h"

namespace stats::logs {
struct CabrilloLog;
struct CabrilloLine;
} // namespace stats::logs

namespace stats::robot {

// A log as the Cabrillo reader read it: the call upper-cased, CATEGORY: as
// the category, each QSO: and X-QSO: line with its number. A line without a
// call, a band or a time is unreadable; one the module's rules refuse says
// why.
SubmittedLog ToSubmittedLog(const logs::CabrilloLog& log);
// The same for one QSO: or X-QSO: line.
RobotQso ToRobotQso(const logs::CabrilloLine& line);
// The same straight from a log's text in UTF-8 (DecodeLogText), line by line.
SubmittedLog ReadLogForCheck(std::string_view utf8Text);

} // namespace stats::robot
